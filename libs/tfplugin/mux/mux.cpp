/*
 * Presents several provider servers as one. Calls about the provider as a whole go to the servers
 * in list order and their answers are merged, while calls about one resource, data source,
 * ephemeral resource or function go to the server that declares that name. The name tables behind
 * this routing are built once, either from what a metadata or schema call has just gathered or by
 * asking the servers when the first routed call arrives, and are shared under a mutex. Provider
 * schemas are compared structurally, and a mismatch or a duplicate name becomes an error
 * diagnostic instead of a failed call.
 */
#include "libs/tfplugin/mux/mux.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "libs/common/jsonstring.h"

#include "libs/tfplugin/tfprotov6/convert.h"

namespace tfplugin::mux {

namespace pb6 = ::tfplugin6;
using tfprotov6::ProviderServer;
using Diagnostics = google::protobuf::RepeatedPtrField<pb6::Diagnostic>;

// ------------------------------------------------------------------------------- schema comparison

namespace {

// Equal bytes settle the common case without parsing. Otherwise both texts must be valid JSON and
// are compared as values, so ["list","string"] equals ["list", "string"], and the key order of an
// object does not matter. Text that is not JSON matches only an identical string.
bool SameType(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Type JSON may be written with different spacing or key order by the two implementations.
  if (!common::CheckJsonText(a).ok() || !common::CheckJsonText(b).ok()) return false;
  // The false argument turns parse exceptions off; a failed parse gives a discarded value, which
  // is tested below.
  auto ja = nlohmann::json::parse(a, nullptr, false);
  auto jb = nlohmann::json::parse(b, nullptr, false);
  if (ja.is_discarded() || jb.is_discarded()) return false;
  return ja == jb;
}

// Builds the dotted path used in messages: an empty parent with "rule" gives "rule", and "network"
// with "rule" gives "network.rule".
std::string Join(const std::string& where, const std::string& name) {
  return where.empty() ? name : where + "." + name;
}

// Declared ahead because DiffAttribute and DiffAttributes call each other for nested attributes.
std::string DiffAttributes(const google::protobuf::RepeatedPtrField<pb6::Schema::Attribute>& a,
                           const google::protobuf::RepeatedPtrField<pb6::Schema::Attribute>& b,
                           const std::string& where);

// Returns a message for the first difference found, or an empty string when there is none. Shape
// is checked before the flags, so a message about nesting or type wins over one about flags.
// Fields not tested here do not make two attributes differ.
std::string DiffAttribute(const pb6::Schema::Attribute& a, const pb6::Schema::Attribute& b, const std::string& path) {
  const std::string at = "attribute \"" + path + "\": ";
  if (a.has_nested_type() != b.has_nested_type()) return at + "only one declares nested attributes";
  // An attribute has either nested attributes or a type string to compare. At this point both
  // sides agree on which, so testing a alone is enough.
  if (a.has_nested_type()) {
    if (a.nested_type().nesting() != b.nested_type().nesting()) return at + "nesting modes differ";
    // The nested message already carries the full path, so it is returned as it is, without the
    // prefix in at.
    std::string d = DiffAttributes(a.nested_type().attributes(), b.nested_type().attributes(), path);
    if (!d.empty()) return d;
  } else if (!SameType(a.type(), b.type())) {
    return at + "types differ (" + a.type() + " and " + b.type() + ")";
  }
  if (a.required() != b.required()) return at + "required flags differ";
  if (a.optional() != b.optional()) return at + "optional flags differ";
  if (a.computed() != b.computed()) return at + "computed flags differ";
  if (a.sensitive() != b.sensitive()) return at + "sensitive flags differ";
  if (a.write_only() != b.write_only()) return at + "write-only flags differ";
  if (a.description() != b.description()) return at + "descriptions differ";
  return {};
}

// Matches attributes by name, so the order in which the two servers list them does not count. The
// result is empty when the lists agree, otherwise it is the first difference.
std::string DiffAttributes(const google::protobuf::RepeatedPtrField<pb6::Schema::Attribute>& a,
                           const google::protobuf::RepeatedPtrField<pb6::Schema::Attribute>& b,
                           const std::string& where) {
  // Holds pointers into b, which outlives this map, so no attribute is copied.
  std::map<std::string, const pb6::Schema::Attribute*> bs;
  for (const auto& attr : b) bs.emplace(attr.name(), &attr);
  std::set<std::string> seen;
  for (const auto& attr : a) {
    seen.insert(attr.name());
    auto it = bs.find(attr.name());
    if (it == bs.end()) return "attribute \"" + Join(where, attr.name()) + "\" is declared by only one server";
    std::string d = DiffAttribute(attr, *it->second, Join(where, attr.name()));
    if (!d.empty()) return d;
  }
  // The loop above finds names missing from b; this one finds names missing from a. With a holding
  // id and b holding id and zone, the first loop passes and this one reports zone.
  for (const auto& attr : b) {
    if (!seen.count(attr.name())) {
      return "attribute \"" + Join(where, attr.name()) + "\" is declared by only one server";
    }
  }
  return {};
}

// Compares description, then attributes, then nested blocks, and stops at the first difference. An
// empty where means the root block, whose message therefore has no block prefix.
std::string DiffBlock(const pb6::Schema::Block& a, const pb6::Schema::Block& b, const std::string& where) {
  if (a.description() != b.description()) {
    return where.empty() ? "descriptions differ" : "block \"" + where + "\": descriptions differ";
  }
  std::string d = DiffAttributes(a.attributes(), b.attributes(), where);
  if (!d.empty()) return d;
  std::map<std::string, const pb6::Schema::NestedBlock*> bs;
  for (const auto& blk : b.block_types()) bs.emplace(blk.type_name(), &blk);
  std::set<std::string> seen;
  for (const auto& blk : a.block_types()) {
    const std::string path = Join(where, blk.type_name());
    seen.insert(blk.type_name());
    auto it = bs.find(blk.type_name());
    if (it == bs.end()) return "block \"" + path + "\" is declared by only one server";
    // Item limits are left out on purpose: the implementations express them differently.
    if (blk.nesting() != it->second->nesting()) return "block \"" + path + "\": nesting modes differ";
    // Recursion extends the path at each level, so a difference in block rule inside block network
    // is reported under "network.rule".
    d = DiffBlock(blk.block(), it->second->block(), path);
    if (!d.empty()) return d;
  }
  // As with attributes, a second pass is needed for blocks that appear only in b.
  for (const auto& blk : b.block_types()) {
    if (!seen.count(blk.type_name())) {
      return "block \"" + Join(where, blk.type_name()) + "\" is declared by only one server";
    }
  }
  return {};
}

}  // namespace

// Only the root blocks are compared, nothing else in the schema message. Reading an unset block in
// protobuf gives an empty one, so a schema without a block equals one whose block is empty. An
// empty result means no difference.
std::string SchemaDifference(const pb6::Schema& a, const pb6::Schema& b) { return DiffBlock(a.block(), b.block(), ""); }

// ------------------------------------------------------------------------------------- the server

namespace {

// The values serve as indexes into the four-element arrays of Declared, Routes and GetMetadata,
// and loops cast 0 to 3 back to Kind. A new kind needs those sizes and loop bounds changed with
// it.
enum class Kind { Resource, DataSource, Ephemeral, Function };

const char* KindText(Kind k) {
  switch (k) {
    case Kind::Resource:
      return "resource type";
    case Kind::DataSource:
      return "data source type";
    case Kind::Ephemeral:
      return "ephemeral resource type";
    case Kind::Function:
      return "function";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

// The type names one server declares.
struct Declared {
  // Indexed by int(Kind). The lists keep duplicates, because GetMetadata finds and reports them
  // later.
  std::vector<std::string> names[4];
  pb6::ServerCapabilities capabilities;
  Diagnostics diagnostics;
};

// For each kind, maps a declared name to the index in servers_ of the server that handles it.
// Kinds have separate tables because a resource and a data source may share a name.
struct Routes {
  std::map<std::string, size_t> table[4];
};

// Reports the clash as an error diagnostic only; the callers keep the entry that came first.
void AddDuplicate(Diagnostics* diags, Kind kind, const std::string& name) {
  tfprotov6::AddError(diags, std::string("Duplicate ") + KindText(kind),
                      std::string("The ") + KindText(kind) + " \"" + name +
                          "\" is implemented by more than one of the combined provider servers; each must be "
                          "implemented by exactly one. This is a bug in the provider, which should be reported "
                          "to the provider's developers.");
}

void AddUnknown(Diagnostics* diags, Kind kind, const std::string& name) {
  std::string title = KindText(kind);
  // Capitalises the kind for the title, so "resource type" becomes "Resource type not
  // implemented". The cast to unsigned char matters because toupper is undefined for negative char
  // values.
  title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  tfprotov6::AddError(diags, title + " not implemented",
                      std::string("The provider does not implement the ") + KindText(kind) + " \"" + name + "\".");
}

// Copies the names out of the schema maps, so the result stays valid after GetProviderSchema has
// swapped the schemas themselves away.
Declared FromSchema(const pb6::GetProviderSchema::Response& s) {
  Declared d;
  for (const auto& [name, _] : s.resource_schemas()) d.names[int(Kind::Resource)].push_back(name);
  for (const auto& [name, _] : s.data_source_schemas()) d.names[int(Kind::DataSource)].push_back(name);
  for (const auto& [name, _] : s.ephemeral_resource_schemas()) d.names[int(Kind::Ephemeral)].push_back(name);
  for (const auto& [name, _] : s.functions()) d.names[int(Kind::Function)].push_back(name);
  // Protobuf maps have no stable order; keep diagnostics deterministic.
  for (auto& names : d.names) std::sort(names.begin(), names.end());
  d.capabilities = s.server_capabilities();
  d.diagnostics = s.diagnostics();
  return d;
}

// Narrows acc to what both sides support, so it must start from AllCapabilities. With three
// servers where only the last lacks plan_destroy, the flag goes true, true, false and stays false
// from then on.
void AndCapabilities(pb6::ServerCapabilities* acc, const pb6::ServerCapabilities& c) {
  acc->set_plan_destroy(acc->plan_destroy() && c.plan_destroy());
  acc->set_get_provider_schema_optional(acc->get_provider_schema_optional() && c.get_provider_schema_optional());
  acc->set_move_resource_state(acc->move_resource_state() && c.move_resource_state());
}

// The starting value for AndCapabilities. A default message has all flags false, and the combined
// result could then never become true.
pb6::ServerCapabilities AllCapabilities() {
  pb6::ServerCapabilities c;
  c.set_plan_destroy(true);
  c.set_get_provider_schema_optional(true);
  c.set_move_resource_state(true);
  return c;
}

// Tells a server that simply lacks a call from one whose call failed; several methods skip the
// former and return the latter.
bool Unimplemented(const grpc::Status& st) { return st.error_code() == grpc::StatusCode::UNIMPLEMENTED; }

// The combined server. Its only changing state is the routing table, so calls to the underlying
// servers are made without holding the lock, except while that table is first built.
class MuxServer final : public ProviderServer {
 public:
  explicit MuxServer(std::vector<std::shared_ptr<ProviderServer>> servers) : servers_(std::move(servers)) {}

  // Works in two passes: all servers are asked first and the answers merged afterwards, so a
  // failing server returns its status before anything is written to the response.
  grpc::Status GetMetadata(const common::Context& ctx, const pb6::GetMetadata::Request&,
                           pb6::GetMetadata::Response* resp) override {
    std::vector<Declared> declared(servers_.size());
    for (size_t i = 0; i < servers_.size(); ++i) {
      grpc::Status st = Declare(ctx, i, &declared[i]);
      if (!st.ok()) return st;
    }
    *resp->mutable_server_capabilities() = AllCapabilities();
    // One set per kind, since the same name is allowed under different kinds.
    std::set<std::string> seen[4];
    for (const Declared& d : declared) {
      resp->mutable_diagnostics()->MergeFrom(d.diagnostics);
      AndCapabilities(resp->mutable_server_capabilities(), d.capabilities);
      for (int k = 0; k < 4; ++k) {
        for (const std::string& name : d.names[k]) {
          // insert reports false when the name is already there, whether it came from an earlier
          // server or from the same one. The name is then listed once, with an error for each
          // repeat.
          if (!seen[k].insert(name).second) {
            AddDuplicate(resp->mutable_diagnostics(), Kind(k), name);
            continue;
          }
          switch (Kind(k)) {
            case Kind::Resource:
              resp->add_resources()->set_type_name(name);
              break;
            case Kind::DataSource:
              resp->add_data_sources()->set_type_name(name);
              break;
            case Kind::Ephemeral:
              resp->add_ephemeral_resources()->set_type_name(name);
              break;
            case Kind::Function:
              resp->add_functions()->set_name(name);
              break;
          }
        }
      }
    }
    // The names are already at hand, so storing them here spares a later routed call from asking
    // the servers again.
    SeedRoutes(declared);
    return grpc::Status::OK;
  }

  // Gathers all the answers, then merges them in server order. A non-OK status, including
  // UNIMPLEMENTED, ends the call, because here there is no other source for the schema.
  grpc::Status GetProviderSchema(const common::Context& ctx, const pb6::GetProviderSchema::Request& req,
                                 pb6::GetProviderSchema::Response* resp) override {
    std::vector<pb6::GetProviderSchema::Response> outs(servers_.size());
    for (size_t i = 0; i < servers_.size(); ++i) {
      grpc::Status st = servers_[i]->GetProviderSchema(ctx, req, &outs[i]);
      if (!st.ok()) return st;
    }
    Diagnostics* diags = resp->mutable_diagnostics();
    *resp->mutable_server_capabilities() = AllCapabilities();
    std::vector<Declared> declared;
    declared.reserve(outs.size());
    for (auto& out : outs) {
      diags->MergeFrom(out.diagnostics());
      AndCapabilities(resp->mutable_server_capabilities(), out.server_capabilities());
      // The first server with a provider schema supplies the one returned; each later one is
      // compared with it and adds an error if it differs. Servers without a provider schema are
      // passed over.
      if (out.has_provider()) {
        if (!resp->has_provider()) {
          *resp->mutable_provider() = out.provider();
        } else {
          CheckProviderSchema(resp->provider(), out.provider(), "provider", diags);
        }
      }
      // Left unset when no server has one: Terraform cannot read a present schema without a block.
      if (out.has_provider_meta()) {
        if (!resp->has_provider_meta()) {
          *resp->mutable_provider_meta() = out.provider_meta();
        } else {
          CheckProviderSchema(resp->provider_meta(), out.provider_meta(), "provider_meta", diags);
        }
      }
      // Must run before the TakeEntry calls, which empty the schema values. It also gives a sorted
      // list to walk, so duplicate errors come out in a fixed order.
      declared.push_back(FromSchema(out));
      const Declared& d = declared.back();
      for (const auto& name : d.names[int(Kind::Resource)]) {
        // at() finds an entry because the name was read from this same map. TakeEntry swaps the
        // value but leaves the key in place, so the map can be used safely while it is being
        // drained.
        TakeEntry(resp->mutable_resource_schemas(), name, &out.mutable_resource_schemas()->at(name), Kind::Resource,
                  diags);
      }
      for (const auto& name : d.names[int(Kind::DataSource)]) {
        TakeEntry(resp->mutable_data_source_schemas(), name, &out.mutable_data_source_schemas()->at(name),
                  Kind::DataSource, diags);
      }
      for (const auto& name : d.names[int(Kind::Ephemeral)]) {
        TakeEntry(resp->mutable_ephemeral_resource_schemas(), name, &out.mutable_ephemeral_resource_schemas()->at(name),
                  Kind::Ephemeral, diags);
      }
      for (const auto& name : d.names[int(Kind::Function)]) {
        TakeEntry(resp->mutable_functions(), name, &out.mutable_functions()->at(name), Kind::Function, diags);
      }
    }
    // Terraform dereferences the provider schema and every schema's block without checking.
    resp->mutable_provider()->mutable_block();
    // mutable_block creates an empty block where none is set and leaves an existing one alone. The
    // guard is needed because mutable_provider_meta would otherwise create the schema that was
    // deliberately left unset.
    if (resp->has_provider_meta()) resp->mutable_provider_meta()->mutable_block();
    for (auto* schemas : {resp->mutable_resource_schemas(), resp->mutable_data_source_schemas(),
                          resp->mutable_ephemeral_resource_schemas()}) {
      for (auto& [_, schema] : *schemas) schema.mutable_block();
    }
    SeedRoutes(declared);
    return grpc::Status::OK;
  }

  // Each server sees the same request and adds its diagnostics. Error diagnostics do not stop the
  // loop, so the user sees the complaints of all servers at once; only a failed call does.
  grpc::Status ValidateProviderConfig(const common::Context& ctx, const pb6::ValidateProviderConfig::Request& req,
                                      pb6::ValidateProviderConfig::Response* resp) override {
    for (const auto& s : servers_) {
      pb6::ValidateProviderConfig::Response out;
      grpc::Status st = s->ValidateProviderConfig(ctx, req, &out);
      if (Unimplemented(st)) continue;  // nothing to validate there
      if (!st.ok()) return st;
      resp->mutable_diagnostics()->MergeFrom(out.diagnostics());
    }
    return grpc::Status::OK;
  }

  grpc::Status ConfigureProvider(const common::Context& ctx, const pb6::ConfigureProvider::Request& req,
                                 pb6::ConfigureProvider::Response* resp) override {
    // In order; a server after one that failed is left unconfigured.
    for (const auto& s : servers_) {
      pb6::ConfigureProvider::Response out;
      // Unlike validation, UNIMPLEMENTED is not skipped here and is returned like any other failed
      // call.
      grpc::Status st = s->ConfigureProvider(ctx, req, &out);
      if (!st.ok()) return st;
      resp->mutable_diagnostics()->MergeFrom(out.diagnostics());
      // Ends the loop but still returns OK, because the errors reach Terraform through the
      // diagnostics already merged above.
      if (tfprotov6::HasError(out.diagnostics())) break;
    }
    return grpc::Status::OK;
  }

  // Asks every server to stop even when an earlier one failed, and returns OK throughout. Failures
  // are joined with newlines: "a" from the first server and "b" from the third give "a\nb".
  grpc::Status StopProvider(const common::Context& ctx, const pb6::StopProvider::Request& req,
                            pb6::StopProvider::Response* resp) override {
    std::string errors;
    for (const auto& s : servers_) {
      pb6::StopProvider::Response out;
      grpc::Status st = s->StopProvider(ctx, req, &out);
      std::string err = out.error();
      // A failed call is turned into text, so it is reported beside the other errors instead of
      // cutting the loop short.
      if (!st.ok() && !Unimplemented(st)) err = st.error_message();
      if (err.empty()) continue;
      if (!errors.empty()) errors += "\n";
      errors += err;
    }
    resp->set_error(errors);
    return grpc::Status::OK;
  }

  grpc::Status GetFunctions(const common::Context& ctx, const pb6::GetFunctions::Request& req,
                            pb6::GetFunctions::Response* resp) override {
    for (const auto& s : servers_) {
      pb6::GetFunctions::Response out;
      grpc::Status st = s->GetFunctions(ctx, req, &out);
      if (Unimplemented(st)) continue;  // a server without functions
      if (!st.ok()) return st;
      resp->mutable_diagnostics()->MergeFrom(out.diagnostics());
      // Walks the names in sorted order so that duplicate errors do not depend on the unstable
      // order of protobuf maps.
      for (const auto& name : SortedKeys(out.functions())) {
        MergeEntry(resp->mutable_functions(), name, out.functions().at(name), Kind::Function,
                   resp->mutable_diagnostics());
      }
    }
    return grpc::Status::OK;
  }

  grpc::Status GetResourceIdentitySchemas(const common::Context& ctx,
                                          const pb6::GetResourceIdentitySchemas::Request& req,
                                          pb6::GetResourceIdentitySchemas::Response* resp) override {
    for (const auto& s : servers_) {
      pb6::GetResourceIdentitySchemas::Response out;
      grpc::Status st = s->GetResourceIdentitySchemas(ctx, req, &out);
      if (Unimplemented(st)) continue;  // a server without identities
      if (!st.ok()) return st;
      resp->mutable_diagnostics()->MergeFrom(out.diagnostics());
      for (const auto& name : SortedKeys(out.identity_schemas())) {
        // Identity schemas are keyed by resource type, so a clash is reported as a duplicate
        // resource type.
        MergeEntry(resp->mutable_identity_schemas(), name, out.identity_schemas().at(name), Kind::Resource,
                   resp->mutable_diagnostics());
      }
    }
    return grpc::Status::OK;
  }

  // ------------------------------------------------------------------------- routed by type name

  grpc::Status ValidateResourceConfig(const common::Context& ctx, const pb6::ValidateResourceConfig::Request& req,
                                      pb6::ValidateResourceConfig::Response* resp) override {
    // This and the calls below differ only in the kind, the field that holds the name and the
    // method passed on; Route does the lookup and forwards the request unchanged.
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::ValidateResourceConfig);
  }
  grpc::Status ValidateDataResourceConfig(const common::Context& ctx,
                                          const pb6::ValidateDataResourceConfig::Request& req,
                                          pb6::ValidateDataResourceConfig::Response* resp) override {
    return Route(ctx, Kind::DataSource, req.type_name(), req, resp, &ProviderServer::ValidateDataResourceConfig);
  }
  grpc::Status UpgradeResourceState(const common::Context& ctx, const pb6::UpgradeResourceState::Request& req,
                                    pb6::UpgradeResourceState::Response* resp) override {
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::UpgradeResourceState);
  }
  grpc::Status UpgradeResourceIdentity(const common::Context& ctx, const pb6::UpgradeResourceIdentity::Request& req,
                                       pb6::UpgradeResourceIdentity::Response* resp) override {
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::UpgradeResourceIdentity);
  }
  grpc::Status ReadResource(const common::Context& ctx, const pb6::ReadResource::Request& req,
                            pb6::ReadResource::Response* resp) override {
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::ReadResource);
  }
  grpc::Status PlanResourceChange(const common::Context& ctx, const pb6::PlanResourceChange::Request& req,
                                  pb6::PlanResourceChange::Response* resp) override {
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::PlanResourceChange);
  }
  grpc::Status ApplyResourceChange(const common::Context& ctx, const pb6::ApplyResourceChange::Request& req,
                                   pb6::ApplyResourceChange::Response* resp) override {
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::ApplyResourceChange);
  }
  grpc::Status ImportResourceState(const common::Context& ctx, const pb6::ImportResourceState::Request& req,
                                   pb6::ImportResourceState::Response* resp) override {
    return Route(ctx, Kind::Resource, req.type_name(), req, resp, &ProviderServer::ImportResourceState);
  }
  grpc::Status MoveResourceState(const common::Context& ctx, const pb6::MoveResourceState::Request& req,
                                 pb6::MoveResourceState::Response* resp) override {
    // The target type's server builds the moved state.
    return Route(ctx, Kind::Resource, req.target_type_name(), req, resp, &ProviderServer::MoveResourceState);
  }
  grpc::Status ReadDataSource(const common::Context& ctx, const pb6::ReadDataSource::Request& req,
                              pb6::ReadDataSource::Response* resp) override {
    return Route(ctx, Kind::DataSource, req.type_name(), req, resp, &ProviderServer::ReadDataSource);
  }
  grpc::Status ValidateEphemeralResourceConfig(const common::Context& ctx,
                                               const pb6::ValidateEphemeralResourceConfig::Request& req,
                                               pb6::ValidateEphemeralResourceConfig::Response* resp) override {
    return Route(ctx, Kind::Ephemeral, req.type_name(), req, resp, &ProviderServer::ValidateEphemeralResourceConfig);
  }
  // The server that opens an ephemeral resource also gets the renew and close calls for that type,
  // because the routing table does not change once it is set.
  grpc::Status OpenEphemeralResource(const common::Context& ctx, const pb6::OpenEphemeralResource::Request& req,
                                     pb6::OpenEphemeralResource::Response* resp) override {
    return Route(ctx, Kind::Ephemeral, req.type_name(), req, resp, &ProviderServer::OpenEphemeralResource);
  }
  grpc::Status RenewEphemeralResource(const common::Context& ctx, const pb6::RenewEphemeralResource::Request& req,
                                      pb6::RenewEphemeralResource::Response* resp) override {
    return Route(ctx, Kind::Ephemeral, req.type_name(), req, resp, &ProviderServer::RenewEphemeralResource);
  }
  grpc::Status CloseEphemeralResource(const common::Context& ctx, const pb6::CloseEphemeralResource::Request& req,
                                      pb6::CloseEphemeralResource::Response* resp) override {
    return Route(ctx, Kind::Ephemeral, req.type_name(), req, resp, &ProviderServer::CloseEphemeralResource);
  }

  // Does its own lookup instead of using Route, because this response reports trouble in an error
  // field and not in a list of diagnostics.
  grpc::Status CallFunction(const common::Context& ctx, const pb6::CallFunction::Request& req,
                            pb6::CallFunction::Response* resp) override {
    std::shared_ptr<const Routes> routes;
    grpc::Status st = GetRoutes(ctx, &routes);
    if (!st.ok()) return st;
    const auto& table = routes->table[int(Kind::Function)];
    auto it = table.find(req.name());
    if (it == table.end()) {
      resp->mutable_error()->set_text("The provider does not implement the function \"" + req.name() + "\".");
      return grpc::Status::OK;
    }
    return servers_[it->second]->CallFunction(ctx, req, resp);
  }

 private:
  // Copies the keys and sorts them, giving a fixed order to walk a protobuf map in.
  template <class Map>
  static std::vector<std::string> SortedKeys(const Map& m) {
    std::vector<std::string> keys;
    keys.reserve(m.size());
    for (const auto& [k, _] : m) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  template <class Map, class V>
  static void MergeEntry(Map* into, const std::string& name, const V& value, Kind kind, Diagnostics* diags) {
    // The first server's value stays; a later one only adds an error. The test must come before
    // operator[], which would insert the name.
    if (into->count(name)) {
      AddDuplicate(diags, kind, name);
      return;
    }
    (*into)[name] = value;
  }
  // The same moving the value: the servers' schema answers are dropped afterwards, and copying every
  // type's schema doubled the peak memory of answering GetProviderSchema.
  template <class Map, class V>
  static void TakeEntry(Map* into, const std::string& name, V* value, Kind kind, Diagnostics* diags) {
    // On a duplicate the value is left with its owner. Otherwise operator[] makes an empty entry,
    // and the swap fills it and leaves the source empty.
    if (into->count(name)) {
      AddDuplicate(diags, kind, name);
      return;
    }
    (*into)[name].Swap(value);
  }

  // which names the schema in the message, "provider" or "provider_meta". Equal schemas add
  // nothing.
  static void CheckProviderSchema(const pb6::Schema& first, const pb6::Schema& schema, const char* which,
                                  Diagnostics* diags) {
    std::string diff = SchemaDifference(first, schema);
    if (diff.empty()) return;
    tfprotov6::AddError(diags, "Invalid provider server combination",
                        std::string("The combined provider servers declare differing ") + which +
                            " schemas; they must be identical. This is a bug in the provider, which should be "
                            "reported to the provider's developers.\n\nDifference: " +
                            diff);
  }

  // What server i declares: from GetMetadata, or from its schema when it lacks GetMetadata.
  grpc::Status Declare(const common::Context& ctx, size_t i, Declared* out) {
    pb6::GetMetadata::Response meta;
    grpc::Status st = servers_[i]->GetMetadata(ctx, pb6::GetMetadata::Request(), &meta);
    if (st.ok()) {
      for (const auto& r : meta.resources()) out->names[int(Kind::Resource)].push_back(r.type_name());
      for (const auto& r : meta.data_sources()) out->names[int(Kind::DataSource)].push_back(r.type_name());
      for (const auto& r : meta.ephemeral_resources()) out->names[int(Kind::Ephemeral)].push_back(r.type_name());
      for (const auto& f : meta.functions()) out->names[int(Kind::Function)].push_back(f.name());
      out->capabilities = meta.server_capabilities();
      out->diagnostics = meta.diagnostics();
      return st;
    }
    // Only a missing GetMetadata leads to the schema call. Other failures are returned, so a
    // broken server is not asked a second, larger question.
    if (!Unimplemented(st)) return st;
    pb6::GetProviderSchema::Response schema;
    st = servers_[i]->GetProviderSchema(ctx, pb6::GetProviderSchema::Request(), &schema);
    if (!st.ok()) return st;
    *out = FromSchema(schema);
    return st;
  }

  static std::shared_ptr<const Routes> BuildRoutes(const std::vector<Declared>& declared) {
    auto routes = std::make_shared<Routes>();
    for (size_t i = 0; i < declared.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        // A type declared twice goes to the first server; the duplicate is reported by the
        // metadata and schema calls.
        for (const std::string& name : declared[i].names[k]) routes->table[k].emplace(name, i);
      }
    }
    return routes;
  }

  // Does nothing when a table exists, so the first one stays for the life of the server. The
  // callers have finished asking the servers before the lock is taken here.
  void SeedRoutes(const std::vector<Declared>& declared) {
    std::lock_guard<std::mutex> lock(mu_);
    if (!routes_) routes_ = BuildRoutes(declared);
  }

  // Built once, on first need, so that no call depends on Terraform asking for the schema first.
  grpc::Status GetRoutes(const common::Context& ctx, std::shared_ptr<const Routes>* out) {
    // Held while the servers are asked, so concurrent first calls wait for one build instead of
    // each starting their own. Declare must not take mu_, because std::mutex cannot be locked
    // twice by the same thread.
    std::lock_guard<std::mutex> lock(mu_);
    if (!routes_) {
      std::vector<Declared> declared(servers_.size());
      for (size_t i = 0; i < servers_.size(); ++i) {
        grpc::Status st = Declare(ctx, i, &declared[i]);
        if (!st.ok()) return st;  // not cached: the next call tries again
      }
      routes_ = BuildRoutes(declared);
    }
    *out = routes_;
    return grpc::Status::OK;
  }

  // Req and Resp are tied to the method pointer, so passing a method that does not fit the request
  // fails to compile. Resp needs a diagnostics field, which is where an unknown name is reported.
  template <class Req, class Resp>
  grpc::Status Route(const common::Context& ctx, Kind kind, const std::string& name, const Req& req, Resp* resp,
                     grpc::Status (ProviderServer::*method)(const common::Context&, const Req&, Resp*)) {
    std::shared_ptr<const Routes> routes;
    // GetRoutes has released the lock by the time it returns, and the shared pointer keeps the
    // table alive, so long calls to the servers can run side by side.
    grpc::Status st = GetRoutes(ctx, &routes);
    if (!st.ok()) return st;
    const auto& table = routes->table[int(kind)];
    auto it = table.find(name);
    if (it == table.end()) {
      AddUnknown(resp->mutable_diagnostics(), kind, name);
      // The status stays OK so that Terraform reads the diagnostic; a gRPC failure would carry no
      // response.
      return grpc::Status::OK;
    }
    // Calls through the member pointer, which still dispatches virtually to the chosen server's
    // own override.
    return ((*servers_[it->second]).*method)(ctx, req, resp);
  }

  // The order is significant: it decides which server wins a duplicate and the sequence of
  // configuration, and the routes store positions in it. Being const, it can be read without the
  // lock.
  const std::vector<std::shared_ptr<ProviderServer>> servers_;
  // Guards routes_, the pointer itself; the table behind it is const and needs no lock to read.
  std::mutex mu_;
  // Null until the first build succeeds, then not replaced.
  std::shared_ptr<const Routes> routes_;
};

}  // namespace

// Creates the servers but calls none of their methods; the names they declare are gathered later,
// on the first call that needs them. Refusing an empty list also keeps the merged capabilities
// from claiming full support with no server behind them.
common::Result<std::shared_ptr<tfprotov6::ProviderServer>> NewMuxServer(
    const common::Context& ctx, std::vector<tfprotov6::ProviderServerFactory> factories) {
  if (factories.empty()) return common::Error("no provider servers to combine");
  std::vector<std::shared_ptr<ProviderServer>> servers;
  servers.reserve(factories.size());
  for (size_t i = 0; i < factories.size(); ++i) {
    // An empty factory and one that returns null are treated alike. The index in the error counts
    // from zero.
    std::shared_ptr<ProviderServer> s = factories[i] ? factories[i]() : nullptr;
    if (!s) return common::Error("provider server factory " + std::to_string(i) + " returned no server");
    servers.push_back(std::move(s));
  }
  return std::shared_ptr<tfprotov6::ProviderServer>(std::make_shared<MuxServer>(std::move(servers)));
}

}  // namespace tfplugin::mux
