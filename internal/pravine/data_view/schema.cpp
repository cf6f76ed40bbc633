// The data view resource's schema and the types of its places.
#include <set>

#include "internal/pravine/data_view/data_view.h"
#include "internal/utils/planmodifiers/answerform.h"
#include "internal/utils/typeutils.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/mapplanmodifier/mapplanmodifier.h"
#include "libs/framework/stringdefault/stringdefault.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace pravine::data_view {

namespace types = framework::types;

namespace fw = framework;

namespace s = fw::schema;

namespace {

// Declares the attributes of a data view and derives from them the value types used to build and
// read its values. GetSchema puts the top-level attributes around InnerAttributes, which in turn
// nests ParamsAttributes under the field formats. The type getters at the end walk a cached copy
// of that same schema, so a changed attribute changes its type with it. Plan modifiers decide
// whether a difference is updated in place or replaces the view, and they run in the order listed.
// This table of rewrites is shared by the field_attrs modifier and FieldAttrsRewrites.
constexpr utils::AnswerRewrite kFieldAttrsRewrites[] = {
    utils::FillsIn(""),  // an entry for each field whose popularity Pravine counts
};

// Pravine adds the view's own space to its namespaces. After an import the state holds that space
// while a configuration may leave it out: the two mean the same, so the plan keeps the state.
class ownSpaceCountsAsListed : public fw::planmodifier::List {
 public:
  std::string Description(const common::Context&) const override {
    return "The data view's own space counts as listed in namespaces.";
  }
  // Compares sets, so order and duplicates do not count. With space "default", configuration ["a"]
  // and state ["default", "a"], both sides become {"a", "default"} and the plan takes the state's
  // list. With configuration ["b"] the sets differ, the plan stays as it is, and the
  // RequiresReplace listed after this modifier acts on the difference.
  void PlanModifyList(const common::Context& ctx, const fw::planmodifier::ListRequest& req,
                      fw::planmodifier::ListResponse* resp) const override {
    // Without two known lists there is nothing to compare, as on a create, where no prior state
    // exists.
    if (!utils::IsKnown(req.ConfigValue) || !utils::IsKnown(req.StateValue)) return;
    types::String space;
    // The space is read from the plan, not the configuration, because the plan already holds the
    // default when space_id is left out. A failed lookup only skips the modifier; its diagnostics
    // are not passed on.
    if (req.Plan.GetAttribute(ctx, fw::path::Root("space_id"), &space).HasError() || !utils::IsKnown(space)) return;
    std::vector<std::string> config, state;
    // With false, a null or unknown element cannot be turned into a plain string and the
    // conversion fails. The modifier then leaves the plan alone without reporting anything.
    if (req.ConfigValue.ElementsAs(ctx, &config, false).HasError()) return;
    if (req.StateValue.ElementsAs(ctx, &state, false).HasError()) return;
    std::set<std::string> wanted(config.begin(), config.end());
    // The space is added on the configuration's side only. If configuration and state are both
    // ["a"], the sets differ, but the plan already equals the state and no replacement follows.
    wanted.insert(space.ValueString());
    // The state's value is taken over whole, including its element order, so that RequiresReplace
    // finds no difference at all.
    if (std::set<std::string>(state.begin(), state.end()) == wanted) resp->PlanValue = req.StateValue;
  }
};

// One flat set of parameters serves every format identifier, and each is optional; nothing here
// ties a parameter to the format it belongs to. Only inside a lookup entry are members required:
// an entry needs both key and value.
s::Attributes ParamsAttributes() {
  // These helpers set Optional without Computed, so a parameter left out is planned as null.
  // Terraform rejects an applied value that differs from a planned null, so code that fills the
  // model must not put a server's value there on create or update.
  auto str = [](const char* d) { return s::StringAttribute{.Description = d, .Optional = true}; };
  auto num = [](const char* d) { return s::Int64Attribute{.Description = d, .Optional = true}; };
  auto flag = [](const char* d) { return s::BoolAttribute{.Description = d, .Optional = true}; };
  return {
      {"pattern", str("Pattern for formatting the value.")},
      {"urltemplate", str("URL template for the value.")},
      {"labeltemplate", str("Label template for the value.")},
      {"input_format", str("Input unit of duration fields.")},
      {"output_format", str("Output format of duration fields.")},
      {"output_precision", num("Precision of duration output.")},
      {"include_space_with_suffix", flag("Whether a space goes before the duration suffix.")},
      {"use_short_suffix", flag("Whether duration suffixes are short.")},
      {"timezone", str("Time zone of date formatting.")},
      {"field_type", str("Field type for color formatting.")},
      {"colors", s::ListNestedAttribute{.Description = "Color rules.",
                                        .Optional = true,
                                        .NestedObject = {.Attributes =
                                                             {
                                                                 {"range", str("Range of the rule.")},
                                                                 {"regex", str("Regular expression of the rule.")},
                                                                 {"text", str("Text color.")},
                                                                 {"background", str("Background color.")},
                                                             }}}},
      {"field_length", num("Length to truncate the value to.")},
      {"transform", str("Transform of string fields.")},
      {"lookup_entries",
       s::ListNestedAttribute{
           .Description = "Static lookup entries.",
           .Optional = true,
           .NestedObject = {.Attributes =
                                {
                                    {"key", s::StringAttribute{.Description = "Key.", .Required = true}},
                                    {"value", s::StringAttribute{.Description = "Value.", .Required = true}},
                                }}}},
      {"unknown_key_value", str("Value shown for a key missing from the lookup.")},
      {"type", str("Kind of URL format.")},
      {"width", num("Width of image URLs.")},
      {"height", num("Height of image URLs.")},
  };
}

// A change to id, field_attrs, allow_no_index or namespaces can replace the view; the other
// attributes carry no plan modifier and reach Update. For namespaces the order of modifiers
// matters: ownSpaceCountsAsListed has to settle the plan before RequiresReplace compares it with
// the state. Because allow_no_index defaults to false, removing a configured true counts as a
// change to false and replaces the view, while removing a false changes nothing.
s::Attributes InnerAttributes() {
  // Has to stand before RequiresReplace on the id. An id left out of the configuration may be
  // unknown in the plan of an update; without the state's value copied in first, it would differ
  // from the state and an unrelated change, such as a new name, would replace the view.
  auto keepUnknown = [] { return fw::stringplanmodifier::UseStateForUnknown(); };
  return {
      {"title", s::StringAttribute{.Description = "Comma-separated data streams, indices and aliases to search; "
                                                  "wildcards are allowed.",
                                   .Required = true,
                                   .Validators = {fw::stringvalidator::LengthAtLeast(1)}}},
      {"name", s::StringAttribute{.Description = "Display name of the data view.", .Optional = true}},
      {"id", s::StringAttribute{.Description = "Saved-object identifier of the data view.",
                                .Optional = true,
                                .Computed = true,
                                .PlanModifiers = {keepUnknown(), fw::stringplanmodifier::RequiresReplace()}}},
      {"time_field_name",
       s::StringAttribute{.Description = "Timestamp field of a time-based data view.", .Optional = true}},
      {"source_filters", s::ListAttribute{.Description = "Fields filtered out in the discovery view.",
                                          .Optional = true,
                                          .ElementType = types::StringType}},
      {"field_attrs",
       s::MapNestedAttribute{
           .Description = "Attributes of fields, by field name.",
           .Optional = true,
           .NestedObject =
               {.Attributes = {{"custom_label", s::StringAttribute{.Description = "Custom label.", .Optional = true}},
                               {"count", s::Int64Attribute{.Description = "Popularity count.", .Optional = true}}}},
           .PlanModifiers = {utils::planmodifiers::MapRequiresReplaceUnlessAnswerMeansConfig(kFieldAttrsRewrites)}}},
      {"runtime_field_map",
       s::MapNestedAttribute{
           .Description = "Runtime field definitions, by field name.",
           .Optional = true,
           .NestedObject = {.Attributes = {{"type", s::StringAttribute{.Description = "Mapping type of the field.",
                                                                       .Required = true}},
                                           {"script_source", s::StringAttribute{.Description = "Script of the field.",
                                                                                .Required = true}}}}}},
      {"field_formats",
       s::MapNestedAttribute{
           .Description = "Field formats, by field name.",
           .Optional = true,
           .NestedObject = {.Attributes = {{"id",
                                            s::StringAttribute{.Description = "Format identifier.", .Required = true}},
                                           {"params", s::SingleNestedAttribute{.Description = "Format parameters.",
                                                                               .Optional = true,
                                                                               .Attributes = ParamsAttributes()}}}}}},
      {"allow_no_index", s::BoolAttribute{.Description = "Whether the data view may exist before its data.",
                                          .Optional = true,
                                          .Computed = true,
                                          .PlanModifiers = {fw::boolplanmodifier::RequiresReplace()},
                                          .Default = fw::booldefault::StaticBool(false)}},
      {"namespaces", s::ListAttribute{.Description = "Spaces the data view is shared with.",
                                      .Optional = true,
                                      .ElementType = types::StringType,
                                      .PlanModifiers = {std::make_shared<ownSpaceCountsAsListed>(),
                                                        fw::listplanmodifier::RequiresReplace()}}},
  };
}

// The local static is built once, on the first call, and C++ makes that initialisation
// thread-safe. The reference stays valid until the program ends. GetSchema must not call this
// function or a type getter below, since that would re-enter the initialisation while it is still
// running.
const s::Schema& CachedSchema() {
  static const s::Schema schema = GetSchema();
  return schema;
}

}  // namespace

// Builds a new schema on each call; code that needs only types goes through CachedSchema instead.
s::Schema GetSchema() {
  // The id keeps its stored value through updates, which Update relies on when it splits it into
  // space and view. Changing space_id replaces the resource, while changing override alone leads
  // to an in-place update. Attributes with a default are also Computed, as the framework requires,
  // because the value then comes from the provider and not the configuration.
  return s::Schema{
      .Description = "Manages Pravine data views",
      .Attributes = {
          {"id", s::StringAttribute{.Description = "The space identifier, \"/\" and the data view identifier.",
                                    .Computed = true,
                                    .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
          {"space_id", s::StringAttribute{.Description = "The space the data view lives in.",
                                          .Optional = true,
                                          .Computed = true,
                                          .PlanModifiers = {fw::stringplanmodifier::RequiresReplace()},
                                          .Default = fw::stringdefault::StaticString("default")}},
          {"override", s::BoolAttribute{.Description = "When creating, replace a data view with the same title.",
                                        .Optional = true,
                                        .Computed = true,
                                        .Default = fw::booldefault::StaticBool(false)}},
          {"data_view",
           s::SingleNestedAttribute{
               .Description = "The data view.", .Required = true, .Attributes = InnerAttributes()}},
      }};
}

// Gives other code the same rules the field_attrs plan modifier uses, so that both judge an answer
// alike. The table has static storage and outlives its callers.
utils::AnswerRewrites FieldAttrsRewrites() { return kFieldAttrsRewrites; }

// Root of the getters below: each goes one or more steps deeper from here, by attribute name.
// Renaming an attribute in the schema therefore means renaming it in these lookups too.
types::AttrTypes GetDataViewAttrTypes() { return CachedSchema().Attributes.at("data_view").GetType().AttributeTypes(); }
// The element type of the map, that is the object of custom_label and count, not the map type
// itself.
fw::attr::Type GetFieldAttrElemType() { return GetDataViewAttrTypes().at("field_attrs").ElementType(); }
fw::attr::Type GetRuntimeFieldMapElemType() { return GetDataViewAttrTypes().at("runtime_field_map").ElementType(); }
fw::attr::Type GetFieldFormatElemType() { return GetDataViewAttrTypes().at("field_formats").ElementType(); }
// For a map of objects two steps are needed: ElementType gives the object type of one format,
// AttributeTypes its members id and params.
types::AttrTypes GetFieldFormatAttrTypes() { return GetFieldFormatElemType().AttributeTypes(); }
// params is a single nested object, so its members follow directly, without an ElementType step.
types::AttrTypes GetFieldFormatParamsAttrTypes() { return GetFieldFormatAttrTypes().at("params").AttributeTypes(); }
// colors is a list, so this is the object type of one rule: range, regex, text and background.
fw::attr::Type GetFieldFormatParamsColorsElemType() {
  return GetFieldFormatParamsAttrTypes().at("colors").ElementType();
}
// The object type of one entry, with key and value, as needed to build the elements of the list.
fw::attr::Type GetFieldFormatParamsLookupEntryElemType() {
  return GetFieldFormatParamsAttrTypes().at("lookup_entries").ElementType();
}

}  // namespace pravine::data_view
