// The data view model to the create and update bodies, and the answer back into the model.
#include <algorithm>

#include "internal/pravine/data_view/data_view.h"
#include "internal/utils/clearing_record.h"
#include "internal/utils/typeutils.h"

namespace pravine::data_view {

namespace types = framework::types;

namespace fw = framework;

namespace {

using fw::path::Path;

// The three helpers below turn a framework value into an optional body member. A value that fails
// IsKnown becomes nullopt, while a known empty text, 0 or false is carried as it is, so "not set"
// and "set to the zero value" stay apart. ClearRemoved depends on this difference to see which
// members the configuration dropped.
std::optional<std::string> Str(const types::String& v) {
  if (!utils::IsKnown(v)) return std::nullopt;
  return v.ValueString();
}
std::optional<int64_t> Int(const types::Int64& v) {
  if (!utils::IsKnown(v)) return std::nullopt;
  return v.ValueInt64();
}
std::optional<bool> Flag(const types::Bool& v) {
  if (!utils::IsKnown(v)) return std::nullopt;
  return v.ValueBool();
}

// The model holds filters as plain strings and the API as objects with one value member, so each
// string is wrapped here and unwrapped again in PopulateFromAPI. Problems found on the way are
// added to `d`; callers look at `d`, not just at the returned optional.
std::optional<std::vector<pvapi::DataViewsSourcefilterItem>> ConvertSourceFilter(const common::Context& ctx,
                                                                                 const types::List& list, const Path& p,
                                                                                 Diagnostics& d) {
  return utils::ListTypeToSlice<types::String>(ctx, list, p, d, [](const types::String& s, utils::ListMeta) {
    return pvapi::DataViewsSourcefilterItem{s.ValueString()};
  });
}

// Keeps the map's keys as field names. The type is a plain string in the API struct, so it is
// always written, while the script source is optional and is left out when it isn't known.
std::optional<std::map<std::string, pvapi::DataViewsRuntimefieldmap>> ConvertRuntimeFieldMap(const common::Context& ctx,
                                                                                             const types::Map& map,
                                                                                             const Path& p,
                                                                                             Diagnostics& d) {
  return utils::MapTypeToMap<RuntimeFieldModel>(ctx, map, p, d, [](const RuntimeFieldModel& m, utils::MapMeta) {
    pvapi::DataViewsRuntimefieldmap out;
    out.Type = m.Type.ValueString();
    out.Script.Source = Str(m.ScriptSource);
    return out;
  });
}

// Used as the callback for the `params` object in ConvertFieldFormat. Errors don't come back as a
// return value: the nested lists report into meta.Diags, under meta.Path extended with their own
// attribute name, so a message points at the entry that caused it.
pvapi::DataViewsFieldformatParams ParamsToAPI(const FieldFormatParamsModel& m, const utils::ObjectMeta& meta) {
  pvapi::DataViewsFieldformatParams out;
  out.Pattern = Str(m.Pattern);
  out.UrlTemplate = Str(m.UrlTemplate);
  out.LabelTemplate = Str(m.LabelTemplate);
  out.InputFormat = Str(m.InputFormat);
  out.OutputFormat = Str(m.OutputFormat);
  out.OutputPrecision = Int(m.OutputPrecision);
  out.IncludeSpaceWithSuffix = Flag(m.IncludeSpaceWithSuffix);
  out.UseShortSuffix = Flag(m.UseShortSuffix);
  out.Timezone = Str(m.Timezone);
  out.FieldType = Str(m.FieldType);
  out.Colors = utils::ListTypeToSlice<ColorConfigModel>(
      meta.Context, m.Colors, meta.Path.AtName("colors"), meta.Diags, [](const ColorConfigModel& c, utils::ListMeta) {
        // The braces fill the API struct by position, background first, whereas ColorConfigModel
        // starts with range. All four members are optional strings, so a swapped pair would still
        // compile and send the colours under the wrong names.
        return pvapi::DataViewsFieldformatParamsColor{Str(c.Background), Str(c.Range), Str(c.Regex), Str(c.Text)};
      });
  out.FieldLength = Int(m.FieldLength);
  out.Transform = Str(m.Transform);
  out.LookupEntries = utils::ListTypeToSlice<LookupEntryModel>(
      meta.Context, m.LookupEntries, meta.Path.AtName("lookup_entries"), meta.Diags,
      [](const LookupEntryModel& e, utils::ListMeta) {
        return pvapi::DataViewsFieldformatParamsLookup{Str(e.Key), Str(e.Value)};
      });
  out.UnknownKeyValue = Str(m.UnknownKeyValue);
  out.Type = Str(m.Type);
  out.Width = Int(m.Width);
  out.Height = Int(m.Height);
  return out;
}

// Converts two levels: the outer lambda runs for each map entry, and ParamsToAPI for the object
// inside it. The entry's meta hands context, path and diagnostics down, which lets errors deep in
// `params` end up in the caller's `d`.
std::optional<pvapi::DataViewsFieldformats> ConvertFieldFormat(const common::Context& ctx, const types::Map& map,
                                                               const Path& p, Diagnostics& d) {
  return utils::MapTypeToMap<FieldFormatModel>(ctx, map, p, d, [](const FieldFormatModel& m, utils::MapMeta meta) {
    pvapi::DataViewsFieldformat out;
    out.Id = Str(m.ID);
    out.Params = utils::ObjectTypeToStruct<FieldFormatParamsModel>(meta.Context, m.Params, meta.Path.AtName("params"),
                                                                   meta.Diags, ParamsToAPI);
    return out;
  });
}

// Shared by both body conversions and by PopulateFromAPI. The result may be empty and `d` may hold
// errors, so test both before dereferencing.
std::optional<InnerModel> ReadInner(const common::Context& ctx, const types::Object& o, Diagnostics& d) {
  return utils::ObjectTypeAs<InnerModel>(ctx, o, fw::path::Root("data_view"), d);
}

// Base path for the diagnostics of the nested collections; each conversion adds its attribute
// name, giving for example data_view, then source_filters.
const Path kInner = fw::path::Root("data_view");

// Pravine merges an update into the view: a name, time field, source filters, runtime fields or
// field formats the prior state holds and the configuration dropped are sent empty, which clears
// them (the texts are typed strings there, never null).
constexpr utils::Clearing kClearings[] = {
    {.member = "data_view/name", .form = utils::kClearEmptyText},
    {.member = "data_view/timeFieldName", .form = utils::kClearEmptyText},
    {.member = "data_view/sourceFilters", .form = utils::kClearEmptyList},
    {.member = "data_view/runtimeFieldMap", .form = utils::kClearEmptyObject},
    {.member = "data_view/fieldFormats", .form = utils::kClearEmptyObject},
};

}  // namespace

// Builds the body for a new view, including the members the update body doesn't fill: override,
// id, field attributes and namespaces. Errors from the collections gather in one Diagnostics and
// don't stop the conversion, so a single run can report several; the body is only fit to send when
// the returned diagnostics hold no error.
std::pair<pvapi::DataViewsCreateDataViewRequestObject, Diagnostics> DataViewModel::ToAPICreateModel(
    const common::Context& ctx) const {
  Diagnostics d;
  pvapi::DataViewsCreateDataViewRequestObject body;
  body.Override = Flag(Override);
  auto inner = ReadInner(ctx, DataView, d);
  // On failure the body goes back with at most `Override` set.
  if (!inner || d.HasError()) return {std::move(body), d};
  auto& dv = body.DataView;
  dv.Title = inner->Title.ValueString();
  dv.Name = Str(inner->Name);
  dv.Id = Str(inner->ID);
  dv.TimeFieldName = Str(inner->TimeFieldName);
  dv.SourceFilters = ConvertSourceFilter(ctx, inner->SourceFilters, kInner.AtName("source_filters"), d);
  dv.FieldAttrs = utils::MapTypeToMap<FieldAttrModel>(ctx, inner->FieldAttributes, kInner.AtName("field_attrs"), d,
                                                      [](const FieldAttrModel& m, utils::MapMeta) {
                                                        pvapi::DataViewsFieldattrs out;
                                                        out.Count = Int(m.Count);
                                                        out.CustomLabel = Str(m.CustomLabel);
                                                        return out;
                                                      });
  dv.RuntimeFieldMap = ConvertRuntimeFieldMap(ctx, inner->RuntimeFieldMap, kInner.AtName("runtime_field_map"), d);
  dv.FieldFormats = ConvertFieldFormat(ctx, inner->FieldFormats, kInner.AtName("field_formats"), d);
  dv.AllowNoIndex = Flag(inner->AllowNoIndex);
  auto namespaces = utils::ListTypeToSlice_String(ctx, inner->Namespaces, kInner.AtName("namespaces"), d);
  // Only a configured list is extended; an absent one stays absent. In space "default", ["a"] is
  // sent as ["a", "default"], and ["default", "a"] goes out unchanged. ReconcileNamespaces
  // accounts for this extra entry when the answer comes back.
  if (namespaces) {
    // Pravine keeps a view in its own space: the list sent says so.
    const std::string space = SpaceID.ValueString();
    if (std::find(namespaces->begin(), namespaces->end(), space) == namespaces->end()) namespaces->push_back(space);
  }
  dv.Namespaces = namespaces;
  return {std::move(body), d};
}

// Also run on the prior state by ClearRemoved, so a member added here takes part in that
// comparison only if kClearings lists it too. Title is optional in this body, unlike in the create
// body, and so goes through Str.
std::pair<pvapi::DataViewsUpdateDataViewRequestObject, Diagnostics> DataViewModel::ToAPIUpdateModel(
    const common::Context& ctx) const {
  Diagnostics d;
  pvapi::DataViewsUpdateDataViewRequestObject body;
  auto inner = ReadInner(ctx, DataView, d);
  if (!inner || d.HasError()) return {std::move(body), d};
  auto& dv = body.DataView;
  dv.Title = Str(inner->Title);
  dv.Name = Str(inner->Name);
  dv.TimeFieldName = Str(inner->TimeFieldName);
  dv.SourceFilters = ConvertSourceFilter(ctx, inner->SourceFilters, kInner.AtName("source_filters"), d);
  dv.RuntimeFieldMap = ConvertRuntimeFieldMap(ctx, inner->RuntimeFieldMap, kInner.AtName("runtime_field_map"), d);
  dv.FieldFormats = ConvertFieldFormat(ctx, inner->FieldFormats, kInner.AtName("field_formats"), d);
  dv.AllowNoIndex = Flag(inner->AllowNoIndex);
  return {std::move(body), d};
}

// Call this after ToAPIUpdateModel has filled `body`, which is changed in place. The model it is
// called on isn't read: the new configuration is seen only through `body`. If the prior state
// can't be converted, the body is left untouched and the errors are returned.
Diagnostics DataViewModel::ClearRemoved(const common::Context& ctx, const DataViewModel& prior,
                                        pvapi::DataViewsUpdateDataViewRequestObject* body) const {
  Diagnostics d;
  // The prior state goes through the same conversion as the new one, so both sides have the same
  // shape and absent means the same in each. With a prior name "logs" and no name now, the body
  // gets an empty name; PopulateFromAPI later reads an empty answered name back as null.
  auto [was, wd] = prior.ToAPIUpdateModel(ctx);
  d.Append(wd);
  if (d.HasError()) return d;
  if (auto st = utils::ClearDroppedIn(*body, was, kClearings); !st.ok())
    d.AddError("Unable to build the data view update", st.error().message());
  return d;
}

// Decides between the prior list, null and the answer. Returning the prior list itself, not an
// equal set in the answer's order, avoids a difference in state when only the order or the view's
// own space differs.
types::List ReconcileNamespaces(const common::Context& ctx, const std::optional<std::vector<std::string>>& answer,
                                const types::List& prior, const std::string& model_space,
                                const std::string& operation_space, Diagnostics* d) {
  auto asList = [&](const std::vector<std::string>& v) {
    auto [list, found] = types::ListValueFrom(ctx, types::StringType, v);
    d->Append(found);
    return list;
  };
  const bool priorKnown = utils::IsKnown(prior);
  const types::List null = types::ListNull(types::StringType);
  // Without an answer there is nothing to compare, so a known prior list is kept.
  if (!answer) return priorKnown ? prior : null;
  std::vector<std::string> p;
  if (priorKnown) d->Append(prior.ElementsAs(ctx, &p, false));
  const auto& a = *answer;
  // An unconfigured view that is listed only in its own space is the default situation: with model
  // space "default", the answer ["default"] gives null.
  if (!priorKnown && a.size() == 1 && a[0] == model_space) return null;
  // One more entry than configured is allowed because ToAPICreateModel may have appended the
  // view's space. Prior ["b", "a"] against ["a", "b", "default"] fits, since 3 is 2 + 1, and the
  // prior list is kept; prior ["a", "b"] against ["a"] doesn't fit, and the answer is taken.
  const bool sizeFits = a.size() == p.size() || a.size() == p.size() + 1;
  const bool allListed = std::all_of(p.begin(), p.end(), [&](const std::string& e) {
    // The operation's space passes even if the answer leaves it out; other entries must be found
    // in the answer, at any position.
    return e == operation_space || std::find(a.begin(), a.end(), e) != a.end();
  });
  if (sizeFits && allListed) return priorKnown ? prior : null;
  return asList(a);
}

// Builds the new inner model in `out`, using the old one as a guide to what was configured, and
// assigns `ID` and `DataView` only at the end. Each error return comes before those assignments,
// so a failed call leaves the model as it was.
Diagnostics DataViewModel::PopulateFromAPI(const common::Context& ctx,
                                           const std::optional<pvapi::DataViewsDataViewResponseObject>& answer,
                                           const std::string& space_id) {
  Diagnostics d;
  if (!answer) return d;
  // The id is required because the state identifier is built from it below; this check is what
  // allows dereferencing it there.
  if (!answer->DataView || !answer->DataView->Id) {
    d.AddError("Invalid data view answer", "Pravine answered without a data view or without its \"id\".");
    return d;
  }
  const auto& dv = *answer->DataView;
  // The configured values have to be read now, since `DataView` is replaced at the end. They
  // decide below whether an empty answer becomes null and which entries are kept.
  InnerModel prior;
  if (utils::IsKnown(DataView)) {
    auto read = ReadInner(ctx, DataView, d);
    if (d.HasError()) return d;
    prior = *read;
  }

  InnerModel out;
  out.Title = types::StringPointerValue(dv.Title);
  // A name or time field cleared with an empty text is none, unless the configuration wrote "".
  auto text = [](const std::optional<std::string>& answered, const types::String& priorValue) {
    if (answered && answered->empty() && !utils::IsKnown(priorValue)) return types::StringNull();
    return types::StringPointerValue(answered);
  };
  out.Name = text(dv.Name, prior.Name);
  out.ID = types::StringPointerValue(dv.Id);
  out.TimeFieldName = text(dv.TimeFieldName, prior.TimeFieldName);
  out.AllowNoIndex = types::BoolPointerValue(dv.AllowNoIndex);

  // An unconfigured collection answered empty or absent stays null; a configured one takes the answer.
  auto keepNull = [](auto value, const auto& priorValue, size_t count, auto null) {
    if (count == 0 && !utils::IsKnown(priorValue)) return null;
    return value;
  };

  {
    types::List v = types::ListNull(types::StringType);
    size_t n = 0;
    if (dv.SourceFilters) {
      std::vector<std::string> values;
      for (const auto& f : *dv.SourceFilters) values.push_back(f.Value);
      n = values.size();
      auto [list, found] = types::ListValueFrom(ctx, types::StringType, values);
      d.Append(found);
      v = list;
    }
    out.SourceFilters = keepNull(v, prior.SourceFilters, n, types::ListNull(types::StringType));
  }
  {
    // The same element type serves the null and the filled map, so both match the attribute types
    // used for the final object.
    const auto elem = GetFieldAttrElemType();
    types::Map v = types::MapNull(elem);
    size_t n = 0;
    if (dv.FieldAttrs) {
      std::map<std::string, FieldAttrModel> values;
      for (const auto& [name, a] : *dv.FieldAttrs) {
        values[name] = FieldAttrModel{types::StringPointerValue(a.CustomLabel), types::Int64PointerValue(a.Count)};
      }
      n = values.size();
      auto [map, found] = types::MapValueFrom(ctx, elem, values);
      d.Append(found);
      v = map;
    }
    out.FieldAttributes = keepNull(v, prior.FieldAttributes, n, types::MapNull(elem));
  }
  {
    const auto elem = GetRuntimeFieldMapElemType();
    types::Map v = types::MapNull(elem);
    size_t n = 0;
    if (dv.RuntimeFieldMap) {
      std::map<std::string, RuntimeFieldModel> values;
      for (const auto& [name, f] : *dv.RuntimeFieldMap) {
        values[name] = RuntimeFieldModel{types::StringValue(f.Type), types::StringPointerValue(f.Script.Source)};
      }
      n = values.size();
      auto [map, found] = types::MapValueFrom(ctx, elem, values);
      d.Append(found);
      v = map;
    }
    out.RuntimeFieldMap = keepNull(v, prior.RuntimeFieldMap, n, types::MapNull(elem));
  }
  {
    const auto elem = GetFieldFormatElemType();
    const auto paramsTypes = GetFieldFormatParamsAttrTypes();
    const auto colorsElem = GetFieldFormatParamsColorsElemType();
    const auto lookupElem = GetFieldFormatParamsLookupEntryElemType();
    types::Map v = types::MapNull(elem);
    size_t n = 0;
    if (dv.FieldFormats) {
      std::map<std::string, FieldFormatModel> values;
      for (const auto& [name, f] : *dv.FieldFormats) {
        // Params starts as a typed null, which is what a format answered without params keeps.
        FieldFormatModel m{types::StringPointerValue(f.Id), types::ObjectNull(paramsTypes)};
        if (f.Params) {
          const auto& p = *f.Params;
          FieldFormatParamsModel pm;
          pm.Pattern = types::StringPointerValue(p.Pattern);
          pm.UrlTemplate = types::StringPointerValue(p.UrlTemplate);
          pm.LabelTemplate = types::StringPointerValue(p.LabelTemplate);
          pm.InputFormat = types::StringPointerValue(p.InputFormat);
          pm.OutputFormat = types::StringPointerValue(p.OutputFormat);
          pm.OutputPrecision = types::Int64PointerValue(p.OutputPrecision);
          pm.IncludeSpaceWithSuffix = types::BoolPointerValue(p.IncludeSpaceWithSuffix);
          pm.UseShortSuffix = types::BoolPointerValue(p.UseShortSuffix);
          pm.Timezone = types::StringPointerValue(p.Timezone);
          pm.FieldType = types::StringPointerValue(p.FieldType);
          // A typed null stands for colours the answer doesn't mention; an answered list replaces
          // it, even when empty. Lookup entries below work the same way.
          pm.Colors = types::ListNull(colorsElem);
          if (p.Colors) {
            std::vector<ColorConfigModel> colors;
            for (const auto& c : *p.Colors) {
              // Positional again, but in the model's order: range, regex, text, background. This
              // is not the order used when sending.
              colors.push_back({types::StringPointerValue(c.Range), types::StringPointerValue(c.Regex),
                                types::StringPointerValue(c.Text), types::StringPointerValue(c.Background)});
            }
            auto [list, found] = types::ListValueFrom(ctx, colorsElem, colors);
            d.Append(found);
            pm.Colors = list;
          }
          pm.FieldLength = types::Int64PointerValue(p.FieldLength);
          pm.Transform = types::StringPointerValue(p.Transform);
          pm.LookupEntries = types::ListNull(lookupElem);
          if (p.LookupEntries) {
            std::vector<LookupEntryModel> entries;
            for (const auto& e : *p.LookupEntries) {
              entries.push_back({types::StringPointerValue(e.Key), types::StringPointerValue(e.Value)});
            }
            auto [list, found] = types::ListValueFrom(ctx, lookupElem, entries);
            d.Append(found);
            pm.LookupEntries = list;
          }
          pm.UnknownKeyValue = types::StringPointerValue(p.UnknownKeyValue);
          pm.Type = types::StringPointerValue(p.Type);
          pm.Width = types::Int64PointerValue(p.Width);
          pm.Height = types::Int64PointerValue(p.Height);
          auto [obj, found] = types::ObjectValueFrom(ctx, paramsTypes, pm);
          d.Append(found);
          m.Params = obj;
        }
        values[name] = m;
      }
      n = values.size();
      auto [map, found] = types::MapValueFrom(ctx, elem, values);
      d.Append(found);
      v = map;
    }
    out.FieldFormats = keepNull(v, prior.FieldFormats, n, types::MapNull(elem));
  }
  // Kept to the configured entries and members: the popularity counts Pravine keeps are no change;
  // a runtime field or field format only the view holds, or a configured one changed, is drift.
  auto keep = [](auto& value, const auto& priorValue, utils::AnswerRewrites rewrites) {
    if (!utils::IsKnown(priorValue)) return;
    value = std::decay_t<decltype(value)>(
        utils::KeepConfiguredValue(priorValue.ToAttrValue(), value.ToAttrValue(), rewrites));
  };
  // Only field attributes come with rewrites, because Pravine adds entries there by itself; the
  // other two maps pass an empty set.
  keep(out.FieldAttributes, prior.FieldAttributes, FieldAttrsRewrites());
  keep(out.RuntimeFieldMap, prior.RuntimeFieldMap, {});
  keep(out.FieldFormats, prior.FieldFormats, {});
  // Two spaces go in: the model's own, for the unconfigured case, and the one the operation used,
  // for entries missing from the answer.
  out.Namespaces = ReconcileNamespaces(ctx, dv.Namespaces, prior.Namespaces, SpaceID.ValueString(), space_id, &d);
  // Errors gathered from all the collections above stop here, before an object is built from
  // partly converted values.
  if (d.HasError()) return d;

  auto [obj, found] = types::ObjectValueFrom(ctx, GetDataViewAttrTypes(), out);
  d.Append(found);
  if (d.HasError()) return d;
  // Joins space and view id in the form GetViewIDAndSpaceID takes apart: space "default" and view
  // "logs" give "default/logs".
  ID = types::StringValue(SpaceID.ValueString() + "/" + *dv.Id);
  DataView = obj;
  return d;
}

}  // namespace pravine::data_view
