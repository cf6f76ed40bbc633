// The component template and index template resources and the index template data source.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/index/index_management.h"
#include "internal/ferrisk/index/validators.h"
#include "internal/models/index.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::index {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Fits the shared JSON comparison to the signature the schema expects; the resource data plays no
// part in it.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}
// Settings have a comparison of their own, which SetTemplate uses as well, so the plan and the
// read agree on what counts as a change.
bool SettingsSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffIndexSettingSuppress(key, o, n);
}

// Unset metadata gives a null JSON value without an error, which SetMetadata takes as none when it
// is read back.
std::pair<nlohmann::json, Diagnostics> Metadata(const sch::ResourceData& d) {
  auto [m, ok] = d.GetOk("metadata");
  if (!ok) return {nullptr, {}};
  auto parsed = utils::DecodeExactValue(m.AsString());
  if (!parsed.ok()) return {nullptr, utils::FromErr(parsed.error())};
  // The schema checks `metadata` only for being JSON, so a text such as `[1]` passes validation
  // and is refused here, before any request is sent.
  if (!parsed->is_object()) {
    return {nullptr, utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object")};
  }
  return {std::move(*parsed), Diagnostics{}};
}

// Writes `metadata` as the JSON text of a stored `_meta`, keeping the configured text when it
// means the same; none stored is none set.
Diagnostics SetMetadata(sch::ResourceData& d, const nlohmann::json& meta) {
  if (meta.is_null()) return utils::SetAttributes(d, {{"metadata", utils::AnsweredText(d, "metadata", std::nullopt)}});
  auto text = utils::EncodeFreeValue(meta);
  if (!text.ok()) return utils::FromErr(text.error());
  std::string have = d.Get("metadata").AsString();
  // Returning without a write leaves the configured text in the state: with `{"a": 1}` held and
  // `{"a":1}` answered, the spaced form stays and the next plan shows no change.
  if (!have.empty() && utils::DiffJsonSuppress("metadata", have, *text)) return {};
  return utils::SetAttributes(d, {{"metadata", *text}});
}

// Writes `template` from a stored template (none stored is no block); mappings and settings that
// mean the configured ones keep their configured text.
Diagnostics SetTemplate(sch::ResourceData& d, const std::optional<models::Template>& tmpl) {
  if (!tmpl) return utils::SetAttributes(d, {{"template", sch::List{}}});
  // The earlier block is read before anything is written, since both the flattening and the text
  // comparison below depend on it.
  sch::Dyn prior = d.Get("template");
  auto [list, fd] = FlattenTemplateData(*tmpl, prior);
  if (fd.HasError()) return fd;
  const sch::List& before = prior.AsList();
  // On an import or a first read there may be no earlier block; the flattened list is then stored
  // as it is.
  if (!before.empty() && before[0].kind() == sch::Dyn::Kind::Map && !list.empty()) {
    sch::Map block = list[0].AsMap();
    const sch::Map& was = before[0].AsMap();
    // Puts the configured text back in place of the server's when `same` finds them equal. Both
    // sides must hold the key and the configured text must not be empty; otherwise the server's
    // text stands, so a real change made outside shows up.
    auto keep = [&](const char* key, bool (*same)(std::string_view, std::string_view, std::string_view)) {
      auto b = block.find(key);
      auto w = was.find(key);
      if (b != block.end() && w != was.end() && !w->second.AsString().empty() &&
          same(key, w->second.AsString(), b->second.AsString()))
        b->second = w->second;
    };
    // Each key needs its own comparison: mappings are compared as JSON, settings by the rules for
    // index settings.
    keep("mappings", utils::DiffJsonSuppress);
    keep("settings", utils::DiffIndexSettingSuppress);
    // The engine answers no member for an empty object it was given: a configured `{}` stays.
    for (const char* key : {"mappings", "settings"}) {
      auto w = was.find(key);
      // This applies only where the server answered nothing for the key. A configured text that is
      // not an empty object is not restored, so its loss on the server shows as a change.
      if (w != was.end() && !block.count(key) && utils::IsEmptyObjectText(w->second.AsString())) block[key] = w->second;
    }
    // `block` is a copy, so the kept texts take effect only once it is put back into the list.
    list[0] = block;
  }
  return utils::SetAttributes(d, {{"template", list}});
}

// ---- component templates --------------------------------------------------------------------

Diagnostics ResourceComponentTemplateRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  // An empty target means the client or the id could not be had; the diagnostics say why and are
  // returned as they are.
  if (!target) return diags;
  auto& [api, id] = *target;
  auto [tpl, gd] = clients::ferrisk::GetComponentTemplate(ctx, *api, id.ResourceId);
  if (gd.HasError()) return gd;
  // A template that is gone is no error. Clearing the id takes the resource out of the state, so
  // the next plan proposes to create it again.
  if (!tpl) {
    tfplugin::tflog::Warn(ctx, "Component template \"" + id.ResourceId + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  // The name comes from the answer and not from the state, so an imported resource gets one too.
  // Each write stops the read at its first error.
  if (auto e = utils::SetAttributes(d, {{"name", tpl->Name}}); e.HasError()) return e;
  if (auto e = SetMetadata(d, tpl->ComponentTemplate.Meta); e.HasError()) return e;
  if (auto e = SetTemplate(d, tpl->ComponentTemplate.Template); e.HasError()) return e;
  // A template without a version is stored as 0, so the state alone cannot tell it from a version
  // of 0; the put asks the configuration instead.
  return utils::SetAttributes(d, {{"version", tpl->ComponentTemplate.Version.value_or(0)}});
}

// Serves create and update alike: the whole template is built from the attributes and sent in one
// request. Every conversion comes before that request, so bad JSON changes nothing on the server.
Diagnostics ResourceComponentTemplatePut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  // The current id goes in with the name; it is empty on a create. The result is held back until
  // the put has succeeded.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::ComponentTemplate tpl;
  tpl.Name = name;
  auto [m, md] = Metadata(d);
  if (md.HasError()) return md;
  tpl.Meta = std::move(m);
  if (auto [t, ok] = d.GetOk("template"); ok) {
    // The raw configuration goes along with the value because the state holds defaults too, and
    // the alias flags may be sent only where they are written. If it has no `template`, an empty
    // value stands in.
    auto [expanded, td] = ExpandTemplate(t, d.GetRawConfig().GetAttr("template").value_or(tfplugin::tftypes::Value{}));
    // ExpandTemplate returns diagnostics only when it fails, so a non-empty list ends the put.
    if (!td.empty()) return td;
    // Checked by hasBlock and not by content, so that a block with nothing in it is still sent as
    // an empty template.
    if (expanded.hasBlock) tpl.Template = std::move(expanded.tmpl);
  }
  // A written 0 is a version too.
  if (utils::WrittenInConfig(d, "version")) tpl.Version = d.Get("version").AsInt();
  if (auto pd = clients::ferrisk::PutComponentTemplate(ctx, *api, tpl); pd.HasError()) return pd;
  // The id is set only now, so a failed create leaves no resource in the state. It must also come
  // before the read, which finds the template by this id.
  d.SetId(id->String());
  // Reading back stores what the server made of the request, while the configured spelling is kept
  // where it means the same.
  return ResourceComponentTemplateRead(ctx, d, meta);
}

// The template is found by the stored id and not by the `name` attribute.
Diagnostics ResourceComponentTemplateDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteComponentTemplate(ctx, *api, id.ResourceId);
}

// ---- index templates --------------------------------------------------------------------------

Diagnostics ResourceIndexTemplateRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  auto [tpl, gd] = clients::ferrisk::GetIndexTemplate(ctx, *api, id.ResourceId);
  if (gd.HasError()) return gd;
  // As with component templates, a missing template clears the id and is logged, not reported as
  // an error.
  if (!tpl) {
    tfplugin::tflog::Warn(ctx, "Index template \"" + id.ResourceId + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  const models::IndexTemplate& t = tpl->IndexTemplate;
  // A template that names no components is stored with an empty list, the same as one that was
  // answered with an empty list.
  if (auto e = utils::SetAttributes(
          d, {{"name", tpl->Name}, {"composed_of", t.ComposedOf.value_or(std::vector<std::string>{})}});
      e.HasError())
    return e;
  // A template without data streams (any more) holds no block.
  sch::List data_stream;
  // The presence of the object matters by itself: a data stream answered without members still
  // gives one block, an empty one. Members the server left out are not filled in.
  if (t.DataStream) {
    sch::Map ds;
    if (t.DataStream->Hidden) ds["hidden"] = *t.DataStream->Hidden;
    if (t.DataStream->AllowCustomRouting) ds["allow_custom_routing"] = *t.DataStream->AllowCustomRouting;
    data_stream.push_back(std::move(ds));
  }
  // Written even when the list is empty, so that a block left from an earlier state is cleared.
  if (auto e = utils::SetAttributes(d, {{"data_stream", data_stream}}); e.HasError()) return e;
  if (auto e = utils::SetAttributes(d, {{"index_patterns", t.IndexPatterns.value_or(std::vector<std::string>{})}});
      e.HasError())
    return e;
  if (auto e = SetMetadata(d, t.Meta); e.HasError()) return e;
  // No priority is stored as 0, as with the version below; the put looks into the configuration to
  // tell the two apart.
  if (auto e = utils::SetAttributes(d, {{"priority", t.Priority.value_or(0)}}); e.HasError()) return e;
  // The earlier `template` must still be in the resource data at this point, because SetTemplate
  // takes the configured texts from it.
  if (auto e = SetTemplate(d, t.Template); e.HasError()) return e;
  return utils::SetAttributes(d, {{"version", t.Version.value_or(0)}});
}

// Create and update of an index template, in the same order as for component templates: convert
// everything, send it, set the id, read back.
Diagnostics ResourceIndexTemplatePut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::IndexTemplate tpl;
  tpl.Name = name;
  auto [c, cok] = d.GetOk("composed_of");
  // The list is always set, empty when nothing is configured, so removing `composed_of` from the
  // configuration sends an empty list instead of leaving the member out.
  tpl.ComposedOf = cok ? c.AsStrings() : std::vector<std::string>{};
  // Either sign is enough for the block to count as present: GetOk reporting a value, or the list
  // having an element. An empty `data_stream {}` must get through, since the object alone makes
  // this a data stream template.
  if (auto [ds, ok] = d.GetOk("data_stream"); ok || !ds.AsList().empty()) {
    const sch::List& items = ds.AsList();
    // An element that is not a map stands for an empty block and is read as one without
    // attributes, which gives hidden false and no custom routing.
    sch::Map item = !items.empty() && items[0].kind() == sch::Dyn::Kind::Map ? items[0].AsMap() : sch::Map{};
    models::DataStreamSettings s;
    // Unlike custom routing, `hidden` is sent with every data stream, as false when it is not set.
    s.Hidden = item.count("hidden") ? item.at("hidden").AsBool() : false;
    bool acr = item.count("allow_custom_routing") && item.at("allow_custom_routing").AsBool();
    if (acr) {
      // Three outcomes are possible: true is sent when it is on, false when it was on before and
      // is now off, and nothing otherwise. A block going from true to false sends false; a new
      // block with false leaves the member out.
      s.AllowCustomRouting = true;
    } else if (d.HasChange("data_stream")) {
      // Switching it off must be said; a false that was never true is not sent.
      auto [old, _] = d.GetChange("data_stream");
      // The earlier value is examined with care, since the block may be new, empty or without this
      // key; in these cases custom routing was not on and nothing needs switching off.
      const sch::List& was = old.AsList();
      if (was.size() == 1 && was[0].kind() == sch::Dyn::Kind::Map && was[0].AsMap().count("allow_custom_routing") &&
          was[0].AsMap().at("allow_custom_routing").AsBool())
        s.AllowCustomRouting = false;
    }
    tpl.DataStream = s;
  }
  // Required by the schema with at least one entry, so it is read without asking whether it is
  // set.
  tpl.IndexPatterns = d.Get("index_patterns").AsStrings();
  auto [m, md] = Metadata(d);
  if (md.HasError()) return md;
  tpl.Meta = std::move(m);
  // A written 0 reaches the engine as written.
  if (utils::WrittenInConfig(d, "priority")) tpl.Priority = d.Get("priority").AsInt();
  // Unlike in a component template the block is optional here; without one Template stays empty
  // and none is sent.
  if (auto [t, ok] = d.GetOk("template"); ok) {
    auto [expanded, td] = ExpandTemplate(t, d.GetRawConfig().GetAttr("template").value_or(tfplugin::tftypes::Value{}));
    if (!td.empty()) return td;
    if (expanded.hasBlock) tpl.Template = std::move(expanded.tmpl);
  }
  // As with the priority, a version that is not written is left out, while a written 0 is sent.
  if (utils::WrittenInConfig(d, "version")) tpl.Version = d.Get("version").AsInt();
  if (auto pd = clients::ferrisk::PutIndexTemplate(ctx, *api, tpl); pd.HasError()) return pd;
  // The read below looks the template up by this id, so it is set after the put and before the
  // read.
  d.SetId(id->String());
  return ResourceIndexTemplateRead(ctx, d, meta);
}

// Works from the stored id, as the component template's delete does.
Diagnostics ResourceIndexTemplateDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteIndexTemplate(ctx, *api, id.ResourceId);
}

// Turns the configured name into an id and hands over to the resource's read, so both give the
// same attributes for the same template.
Diagnostics DataSourceIndexTemplateRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [id, id_diags] = api->ID(ctx, d.Get("name").AsString());
  if (id_diags.HasError()) return id_diags;
  // This must come before the read, which takes its target from the id in the resource data.
  d.SetId(id->String());
  return ResourceIndexTemplateRead(ctx, d, meta);
}

// ---- schemas ------------------------------------------------------------------------------------

// The template block. `index_template` adds `lifecycle` and the empty-text defaults of the alias
// routing and filter attributes.
sch::Resource TemplateBlock(bool index_template) {
  // For an index template an unset text is planned as "", which is also what FlattenIndexAlias
  // writes for a value the server did not answer. That matters inside a set, where an element is
  // identified by the hash of its content. The lambda refers to `index_template` by reference and
  // is used only within this call.
  auto str_default = [&](std::string desc) {
    sch::Schema s{.Type = sch::TypeString, .Optional = true, .Description = std::move(desc)};
    if (index_template) s.Default = "";
    return s;
  };
  // The filter starts from the same text attribute and then gets the JSON check and a comparison
  // by meaning.
  sch::Schema filter = str_default("Query used to limit documents the alias can access.");
  filter.DiffSuppressFunc = JsonSuppress;
  filter.ValidateFunc = val::StringIsJSON;
  sch::Resource alias{
      .Schema = {
          {"name", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .Description = index_template ? "The alias name."
                                                             : "The alias name. Index alias names support date math."}},
          {"filter", filter},
          {"index_routing",
           str_default("Value used to route indexing operations to a specific shard. If specified, this "
                       "overwrites the `routing` value for indexing operations.")},
          {"is_hidden", sch::Schema{.Type = sch::TypeBool,
                                    .Optional = true,
                                    .Default = false,
                                    .Description = "If true, the alias is hidden."}},
          {"is_write_index", sch::Schema{.Type = sch::TypeBool,
                                         .Optional = true,
                                         .Default = false,
                                         .Description = "If true, the index is the write index for the alias."}},
          {"routing", str_default("Value used to route indexing and search operations to a specific shard.")},
          {"search_routing",
           str_default("Value used to route search operations to a specific shard. If specified, this "
                       "overwrites the routing value for search operations.")},
      }};
  // Aliases are told apart by meaning: a filter written with other spacing or key order is the same
  // alias, so an imported alias matches its configuration.
  sch::SchemaSetFunc hash = [alias](const sch::Dyn& v) {
    // The normal form is built on a copy and serves the hash alone; the element in the set keeps
    // the filter as written.
    sch::Dyn norm = v;
    if (v.kind() == sch::Dyn::Kind::Map) {
      sch::Map m = v.AsMap();
      if (auto it = m.find("filter"); it != m.end() && !it->second.AsString().empty()) {
        // A filter that does not parse or encode is hashed as written, so hashing never fails.
        // With a valid one, `{"a": 1}` and `{"a":1}` encode to the same text and give the same
        // hash.
        auto parsed = utils::DecodeExactValue(it->second.AsString());
        if (parsed.ok()) {
          if (auto text = utils::EncodeFreeValue(*parsed); text.ok()) it->second = *text;
        }
      }
      norm = m;
    }
    std::string buf;
    // The whole alias goes into the hash, so a change to any serialized attribute, such as a
    // routing value, makes it another element of the set.
    sch::SerializeResourceForHash(buf, norm, alias);
    return sch::HashCodeString(buf);
  };
  // Both JSON attributes must be objects already at validation. ExpandTemplate would refuse other
  // JSON as well, but only during the apply.
  sch::Resource block{
      .Schema = {
          {"alias",
           sch::Schema{
               .Type = sch::TypeSet, .Optional = true, .Description = "Alias to add.", .Elem = alias, .Set = hash}},
          {"mappings",
           sch::Schema{.Type = sch::TypeString,
                       .Optional = true,
                       .DiffSuppressFunc = JsonSuppress,
                       .Description = "Mapping for fields in the index. Should be specified as a JSON object "
                                      "of field mappings.",
                       .ValidateFunc = val::All({val::StringIsJSON, ValidateStringIsJSONObject})}},
          {"settings", sch::Schema{.Type = sch::TypeString,
                                   .Optional = true,
                                   .DiffSuppressFunc = SettingsSuppress,
                                   .Description = "Configuration options for the index. Should be specified as a JSON "
                                                  "object.",
                                   .ValidateFunc = val::All({val::StringIsJSON, ValidateStringIsJSONObject})}},
      }};
  if (index_template) {
    // Only the index template's schema has this key; ExpandTemplate looks it up with find, so the
    // same code serves both forms of the block.
    block.Schema["lifecycle"] = sch::Schema{
        .Type = sch::TypeSet,
        .Optional = true,
        .Description = "Lifecycle of data stream.",
        .Elem =
            sch::Resource{.Schema = {{"data_retention",
                                      sch::Schema{
                                          .Type = sch::TypeString,
                                          .Required = true,
                                          // The engine's form of the configured time is no change.
                                          .DiffSuppressFunc =
                                              [](const std::string&, const std::string& o, const std::string& n,
                                                 const sch::ResourceData&) { return utils::SameDuration(o, n); },
                                          .Description = "The retention period of the data indexed in "
                                                         "this data stream."}}}},
        .MaxItems = 1,
        // The one element is the same element whatever its retention is written as, so that the
        // retention's own comparison decides on a change.
        .Set = [](const sch::Dyn&) -> int64_t { return 1; }};
  }
  return block;
}

// Built anew on each call and used twice: as it stands for the resource, and as the source of the
// data source's computed form. `data_stream` and `template` allow one element at most, which is
// why the code above reads only the first. The name forces a new resource because the id is made
// from it, so a rename cannot be an update.
sch::SchemaMap IndexTemplateSchema() {
  return {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .ForceNew = true,
                           .Description = "Unique identifier for this template."}},
      {"composed_of", sch::Schema{.Type = sch::TypeList,
                                  .Optional = true,
                                  .Description = "An ordered list of component template names.",
                                  .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"data_stream",
       sch::Schema{.Type = sch::TypeList,
                   .Optional = true,
                   .Description = "If this object is included, the template is used to create data streams "
                                  "and their backing indices. Supports an empty object.",
                   .Elem =
                       sch::Resource{
                           .Schema =
                               {
                                   {"hidden", sch::Schema{.Type = sch::TypeBool,
                                                          .Optional = true,
                                                          .Default = false,
                                                          .Description = "If true, the data stream is hidden."}},
                                   {"allow_custom_routing", sch::Schema{.Type = sch::TypeBool,
                                                                        .Optional = true,
                                                                        .Description =
                                                                            "If `true`, the data stream supports "
                                                                            "custom routing. Defaults to `false`. "
                                                                            "Available only in 8.x"}},
                               }},
                   .MaxItems = 1}},
      {"index_patterns", sch::Schema{.Type = sch::TypeSet,
                                     .Required = true,
                                     .Description = "Array of wildcard (*) expressions used to match the names of "
                                                    "data streams and indices during creation.",
                                     .Elem = sch::Schema{.Type = sch::TypeString},
                                     .MinItems = 1}},
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Description = "Optional user metadata about the index template.",
                               .ValidateFunc = val::StringIsJSON}},
      {"priority", sch::Schema{.Type = sch::TypeInt,
                               .Optional = true,
                               .Description = "Priority to determine index template precedence when a new data "
                                              "stream or index is created.",
                               .ValidateFunc = val::IntAtLeast(0)}},
      {"template", sch::Schema{.Type = sch::TypeList,
                               .Optional = true,
                               .Description = "Template to be applied. It may optionally include an aliases, "
                                              "mappings, lifecycle, or settings configuration.",
                               .Elem = TemplateBlock(true),
                               .MaxItems = 1}},
      {"version", sch::Schema{.Type = sch::TypeInt,
                              .Optional = true,
                              .Description = "Version number used to manage index templates externally."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
}

// The data source's form of a schema: every attribute computed only, without defaults or
// validation; `name` required and the connection block kept.
sch::Schema ComputedOnly(sch::Schema s) {
  sch::Schema out{.Type = s.Type, .Computed = true, .Description = s.Description};
  // An element that is itself a block is converted recursively, so the attributes inside
  // `template` and its `alias` become computed too. A plain element type, such as the string in a
  // list of names, has no attributes to convert and is taken over as it is.
  if (const sch::Resource* r = s.Elem.resource()) {
    sch::Resource nested;
    for (const auto& [k, v] : r->Schema) nested.Schema[k] = ComputedOnly(v);
    out.Elem = nested;
  } else {
    out.Elem = s.Elem;
  }
  return out;
}

}  // namespace

// The block is required here, with exactly one element, while an index template may go without
// one. It is built without `lifecycle` and without the empty-text defaults of the alias
// attributes.
std::shared_ptr<sch::Resource> ResourceComponentTemplate() {
  auto r = std::make_shared<sch::Resource>();
  r->Description =
      "Creates or updates a component template. Component templates are building blocks for "
      "constructing index templates that specify index mappings, settings, and aliases. See, "
      "https://docs.ferrisk.dev/api/indices-component-template";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .ForceNew = true,
                           .Description = "Name of the component template to create."}},
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Description = "Optional user metadata about the component template.",
                               .ValidateFunc = val::StringIsJSON}},
      {"template", sch::Schema{.Type = sch::TypeList,
                               .Required = true,
                               .Description = "Template to be applied. It may optionally include an aliases, "
                                              "mappings, or settings configuration.",
                               .Elem = TemplateBlock(false),
                               .MaxItems = 1,
                               .MinItems = 1}},
      {"version", sch::Schema{.Type = sch::TypeInt,
                              .Optional = true,
                              .Description = "Version number used to manage the component template externally."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // One function handles create and update, because the put sends the full template both times and
  // IdToStore receives whatever id there is.
  r->CreateContext = utils::SdkCrud(ResourceComponentTemplatePut);
  r->UpdateContext = utils::SdkCrud(ResourceComponentTemplatePut);
  r->ReadContext = utils::SdkCrud(ResourceComponentTemplateRead);
  r->DeleteContext = utils::SdkCrud(ResourceComponentTemplateDelete);
  // The import passes the given id straight to the read, which fills in the rest; that works
  // because the read needs nothing but the id.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

// The managed form of the index template: the shared schema unchanged, with the put, read and
// delete functions above.
std::shared_ptr<sch::Resource> ResourceTemplate() {
  auto r = std::make_shared<sch::Resource>();
  r->Description =
      "Creates or updates an index template. Index templates define settings, mappings, and aliases "
      "that can be applied automatically to new indices. See, "
      "https://docs.ferrisk.dev/api/indices-put-template";
  r->Schema = IndexTemplateSchema();
  // Create and update share the put, which finds out by itself whether custom routing was on
  // before and has to be switched off.
  r->CreateContext = utils::SdkCrud(ResourceIndexTemplatePut);
  r->UpdateContext = utils::SdkCrud(ResourceIndexTemplatePut);
  r->ReadContext = utils::SdkCrud(ResourceIndexTemplateRead);
  r->DeleteContext = utils::SdkCrud(ResourceIndexTemplateDelete);
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

// Derives its schema from the resource's, so an attribute added there appears here as computed
// without further work.
std::shared_ptr<sch::Resource> DataSourceTemplate() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Retrieves index template definition. See, https://docs.ferrisk.dev/api/indices-get-template";
  for (const auto& [k, v] : IndexTemplateSchema()) {
    if (k == "ferrisk_connection") {
      // The connection is input and not an answer: the client is made from it before anything is
      // read, so it must stay configurable.
      r->Schema[k] = v;
    } else if (k == "name") {
      // The name is the lookup key and so the one template attribute the user gives. It is rebuilt
      // without ForceNew, as a data source has nothing to replace.
      r->Schema[k] = sch::Schema{.Type = sch::TypeString, .Required = true, .Description = v.Description};
    } else {
      r->Schema[k] = ComputedOnly(v);
    }
  }
  // A data source is only read, so no create, update, delete or import is set.
  r->ReadContext = utils::SdkCrud(DataSourceIndexTemplateRead);
  return r;
}

}  // namespace ferrisk::index
