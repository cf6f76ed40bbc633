// The Pravine role data source: the resource's read for a configured name; a name that matches
// no role leaves the identifier empty without an error.
#include "internal/pravine/pravine.h"
#include "internal/pravine/role.h"

#include <nlohmann/json.hpp>

namespace pravine {

namespace sch = sdk::schema;
using utils::Diagnostics;

namespace {

// Serves a lookup of one role by its configured name. The name becomes the identifier first,
// because ReadRole finds the role through it and clears it again when the role is missing. The
// helpers below stamp out computed attributes and nested blocks, and DataSourceRole assembles them
// into the schema and hooks in the read. Blocks held in sets get a hash over the whole element,
// which keeps entries with different contents apart.
Diagnostics DataSourceSecurityRoleRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  d.SetId(d.Get("name").AsString());
  return ReadRole(ctx, d, meta, EmptyMetadata::kEmptyObject);
}

sch::Schema Computed(sch::ValueType type, std::string description) {
  return sch::Schema{.Type = type, .Computed = true, .Description = std::move(description)};
}

sch::Schema ComputedStrings(std::string description) {
  return sch::Schema{.Type = sch::TypeSet,
                     .Computed = true,
                     .Description = std::move(description),
                     .Elem = sch::Schema{.Type = sch::TypeString}};
}

// Computed-only members take no part in the default hash of a set element, so every element of a
// computed set would hash alike and all but one would be lost: these sets hash whole elements.
int64_t WholeElementHash(const sch::Dyn& v) { return sch::HashString(sch::Dyn(v.ToJSON().dump())); }

// Only a set gets the whole-element hash; a list receives an empty function because its elements
// are kept by position. The fields are moved in, so a caller that needs the same map twice has to
// pass a copy.
sch::Schema ComputedBlocks(sch::ValueType type, std::string description, std::map<std::string, sch::Schema> fields) {
  return sch::Schema{.Type = type,
                     .Computed = true,
                     .Description = std::move(description),
                     .Elem = sch::Resource{.Schema = std::move(fields)},
                     .Set = type == sch::TypeSet ? sch::SchemaSetFunc(WholeElementHash) : sch::SchemaSetFunc()};
}

}  // namespace

std::shared_ptr<sch::Resource> DataSourceRole() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Retrieves a Pravine role.";
  // This is a list, so it carries no hash of its own. Its contents are still part of the JSON dump
  // of the surrounding indices element, so two entries that differ only in an excepted field stay
  // separate.
  auto field_security = ComputedBlocks(sch::TypeList, "The document fields that the role grants access to.",
                                       {{"grant", ComputedStrings("Fields the owners of the role may read.")},
                                        {"except", ComputedStrings("Fields the owners of the role may not read.")}});
  // Only name has to be configured. The remote_indices schema comes from the builder shared with
  // the resource instead of ComputedBlocks, and metadata is optional as well as computed, so a
  // configuration may mention it.
  r->Schema = {
      {"id", Computed(sch::TypeString, "Internal identifier of the resource.")},
      {"name", sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The name of the role to read."}},
      {"ferrisk",
       ComputedBlocks(
           sch::TypeSet, "The search-engine privileges of the role.",
           {{"cluster", ComputedStrings("A list of cluster privileges.")},
            {"indices",
             ComputedBlocks(
                 sch::TypeSet, "A list of indices permissions entries.",
                 {{"field_security", field_security},
                  {"names", ComputedStrings("Indices or index name patterns.")},
                  {"privileges", ComputedStrings("Index privileges.")},
                  {"query", Computed(sch::TypeString,
                                     "A search query that defines the documents the role grants access to.")}})},
            {"remote_indices", RoleRemoteIndicesSchema()},
            {"run_as", ComputedStrings("A list of usernames the owners of this role can impersonate.")}})},
      {"pravine", ComputedBlocks(sch::TypeSet, "The Pravine privileges of the role.",
                                 {{"base", ComputedStrings("A base privilege.")},
                                  {"feature", ComputedBlocks(sch::TypeSet, "List of privileges for specific features.",
                                                             {{"name", Computed(sch::TypeString, "Feature name.")},
                                                              {"privileges", ComputedStrings("Feature privileges.")}})},
                                  {"spaces", ComputedStrings("The spaces the privileges apply to.")}})},
      {"metadata", RoleJsonSchema(true, true, "Optional meta-data.")},
  };
  // Only a read is registered.
  r->ReadContext = utils::SdkCrud(DataSourceSecurityRoleRead);
  return r;
}

}  // namespace pravine
