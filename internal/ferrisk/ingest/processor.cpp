// The processor data sources. Nothing here talks to the server: the text depends on the
// configuration alone, and its SHA-1 digest is the identifier users compare in plans.
#include "internal/ferrisk/ingest/processor.h"

#include <nlohmann/json.hpp>

#include "internal/ferrisk/ingest/ingest.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"

namespace ferrisk::ingest {
namespace processor {

namespace sch = sdk::schema;
namespace val = sdk::validation;

namespace {

// Starts one member; the caller must append its value straight afterwards. The size test relies on
// `out` already holding the opening brace: `{` has size 1 and gets no comma, while `{"field":"a"`
// gets one before the next key.
void Member(std::string& out, const std::string& key) {
  if (out.size() > 1) out += ',';
  utils::AppendJsonString(out, key);
  out += ':';
}

void TextList(std::string& out, const sch::Dyn& v) {
  out += '[';
  bool first = true;
  for (const auto& e : v.AsList()) {
    if (!first) out += ',';
    first = false;
    utils::AppendJsonString(out, e.AsString());
  }
  out += ']';
}

// One JSON object decoded from a text (null stays null); numbers become doubles.
common::Result<nlohmann::json> Decode(const std::string& text) { return ferrisk::DecodeObject(text); }

// Appends one attribute's member to `out` (an object under construction, "{" first).
common::Status Append(std::string& out, const Attr& a, const sch::Dyn& v) {
  // The table gives script_id the key `id`, so that value is read under one name and written under
  // the other.
  const std::string& key = a.json_key.empty() ? a.name : a.json_key;
  // Settled before the switch on kind: false, nil or a value of another kind writes nothing, so
  // the member is either `true` or absent.
  if (a.write == Write::TrueOnly) {
    if (v.kind() == sch::Dyn::Kind::Bool && v.AsBool()) {
      Member(out, key);
      out += "true";
    }
    return common::Status();
  }
  // An empty text, a 0 or an empty list ends here without a member. Under Always the switch below
  // writes the zero value instead, so a seed of 0 gives `"seed":0`.
  if (a.write == Write::OmitEmpty && v.IsZero()) return common::Status();
  switch (a.kind) {
    case Kind::Text:
      Member(out, key);
      utils::AppendJsonString(out, v.IsNil() ? std::string() : v.AsString());
      break;
    case Kind::Bool:
      Member(out, key);
      out += !v.IsNil() && v.AsBool() ? "true" : "false";
      break;
    case Kind::Integer:
      Member(out, key);
      utils::AppendJsonInt(out, v.IsNil() ? 0 : v.AsInt());
      break;
    case Kind::Number:
      Member(out, key);
      // A number without a JSON form, such as NaN, fails the render. The key is already in `out`
      // by then, so the caller must discard the text, as Render does by returning the error.
      if (!utils::AppendJsonDouble(out, v.IsNil() ? 0.0 : v.AsFloat())) {
        return common::Error("json: unsupported value for " + key);
      }
      break;
    case Kind::TextList:
    case Kind::TextSet:
      Member(out, key);
      // Nil gets this far only under Always, and is written as null to keep it apart from the `[]`
      // of an empty list.
      if (v.IsNil())
        out += "null";
      else
        TextList(out, v);
      break;
    case Kind::TextMap: {
      Member(out, key);
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.AsStringMap()) {  // ordered by name
        if (!first) out += ',';
        first = false;
        utils::AppendJsonString(out, k);
        out += ':';
        utils::AppendJsonString(out, e);
      }
      out += '}';
      break;
    }
    case Kind::JsonObject: {
      // The text is parsed and written anew, not copied, so spacing in the configuration does not
      // reach the output. Decoding comes before Member, so a bad text adds no key.
      auto obj = Decode(v.IsNil() ? std::string() : v.AsString());
      if (!obj.ok()) return obj.error();
      // An empty object says no more than an absent one where the member may be left out.
      if (a.write == Write::OmitEmpty && (obj->is_null() || obj->empty())) break;
      Member(out, key);
      if (auto st = utils::AppendFreeValue(out, *obj); !st.ok()) return st;
      break;
    }
  }
  return common::Status();
}

}  // namespace

// Writes the attributes into `own` and the common members into `body`, then joins them and wraps
// the result under the processor's key. For `bytes` with field `a`, `own` is
// `{"field":"a","ignore_missing":false` and `body` is `{"ignore_failure":false`, which gives
// `{"bytes":{"ignore_failure":false,"field":"a","ignore_missing":false}}` before indenting.
common::Result<Rendered> Render(const Processor& p, const std::function<sch::Dyn(const std::string&)>& get) {
  // The processor's own members first: their decoding errors come before those of on_failure.
  std::string own = "{";
  for (const auto& a : p.attrs) {
    if (auto st = Append(own, a, get(a.name)); !st.ok()) return st.error();
  }
  std::string body = "{";
  // A processor without the common members has no such names in its schema either, so `get` is not
  // asked for them.
  if (p.common) {
    if (auto v = get("description"); !v.IsZero()) {
      Member(body, "description");
      utils::AppendJsonString(body, v.AsString());
    }
    if (auto v = get("if"); !v.IsZero()) {
      Member(body, "if");
      utils::AppendJsonString(body, v.AsString());
    }
    // Written even when false, unlike the other common members, which are dropped when empty. A
    // `drop` with nothing configured therefore gives `{"drop":{"ignore_failure":false}}`.
    auto ignore = get("ignore_failure");
    Member(body, "ignore_failure");
    body += !ignore.IsNil() && ignore.AsBool() ? "true" : "false";
    if (auto v = get("on_failure"); !v.IsZero()) {
      Member(body, "on_failure");
      body += '[';
      bool first = true;
      for (const auto& e : v.AsList()) {
        auto obj = Decode(e.IsNil() ? std::string() : e.AsString());
        if (!obj.ok()) return obj.error();
        if (!first) body += ',';
        first = false;
        if (auto st = utils::AppendFreeValue(body, *obj); !st.ok()) return st.error();
      }
      body += ']';
    }
    if (auto v = get("tag"); !v.IsZero()) {
      Member(body, "tag");
      utils::AppendJsonString(body, v.AsString());
    }
  }
  // A size of 1 is the opening brace alone, meaning no members. Copying from position 1 skips that
  // brace: `{"b":2` and `{"a":1` join to `{"b":2,"a":1`. The comma is left out when `body` has no
  // members, as happens without the common ones.
  if (own.size() > 1) {
    if (body.size() > 1) body += ',';
    body.append(own, 1, std::string::npos);
  }
  body += '}';
  std::string compact = "{";
  utils::AppendJsonString(compact, p.key);
  compact += ':' + body + '}';
  Rendered r;
  r.json = utils::IndentJson(compact, "", " ");
  // The digest covers the indented text, so a change to the indentation or the member order
  // changes the identifiers too.
  auto id = utils::StringToHash(r.json);
  if (!id.ok()) return id.error();
  r.id = std::move(*id);
  return r;
}

namespace {

// The two flags are separate because both are false for the elements of on_failure, where the list
// itself is the optional part.
sch::Schema JsonText(bool required, bool optional, std::string description) {
  return sch::Schema{.Type = sch::TypeString,
                     .Required = required,
                     .Optional = optional,
                     .DiffSuppressFunc = ferrisk::Suppress,
                     .Description = std::move(description),
                     .ValidateFunc = val::StringIsJSON};
}

// A JSON text returns early with its own validator and comparison, so only `required` and the
// description of its entry reach the schema.
sch::Schema AttrSchema(const Attr& a) {
  if (a.kind == Kind::JsonObject) return JsonText(a.required, !a.required, a.description);
  sch::Schema s{.Required = a.required,
                .Optional = !a.required,
                .Default = a.def,
                .Description = a.description,
                .MinItems = a.min_items};
  switch (a.kind) {
    case Kind::Text:
      s.Type = sch::TypeString;
      break;
    case Kind::Bool:
      s.Type = sch::TypeBool;
      break;
    case Kind::Number:
      s.Type = sch::TypeFloat;
      break;
    case Kind::Integer:
      s.Type = sch::TypeInt;
      break;
    case Kind::TextList:
      s.Type = sch::TypeList;
      break;
    case Kind::TextSet:
      s.Type = sch::TypeSet;
      break;
    case Kind::TextMap:
      s.Type = sch::TypeMap;
      break;
    case Kind::JsonObject:
      break;
  }
  if (a.kind == Kind::TextList || a.kind == Kind::TextSet || a.kind == Kind::TextMap) {
    s.Elem = sch::Schema{.Type = sch::TypeString};
  }
  if (!a.one_of.empty()) s.ValidateFunc = val::StringInSlice(a.one_of, a.one_of_ignore_case);
  // An attribute holds one validator, and this assignment would replace the one_of check. No entry
  // in the table sets both.
  if (a.range) s.ValidateFunc = val::IntBetween(a.range->first, a.range->second);
  if (!a.exactly_one.empty()) {
    s.ExactlyOneOf = a.exactly_one;
    // ExactlyOneOf lists the attribute itself, but ConflictsWith must not, or the attribute would
    // conflict with itself. For script_id the pair is script_id and source, so ConflictsWith holds
    // `source` alone.
    for (const auto& other : a.exactly_one) {
      if (other != a.name) s.ConflictsWith.push_back(other);
    }
  }
  return s;
}

sch::SchemaMap SchemaOf(const Processor& p) {
  sch::SchemaMap m = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"json",
       sch::Schema{
           .Type = sch::TypeString, .Computed = true, .Description = "JSON representation of this data source."}},
  };
  if (p.common) {
    m["description"] =
        sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "Description of the processor."};
    m["if"] =
        sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "Conditionally execute the processor"};
    m["ignore_failure"] = sch::Schema{
        .Type = sch::TypeBool, .Optional = true, .Default = false, .Description = "Ignore failures for the processor."};
    m["on_failure"] = sch::Schema{.Type = sch::TypeList,
                                  .Optional = true,
                                  .Description = "Handle failures for the processor.",
                                  .Elem = JsonText(false, false, ""),
                                  .MinItems = 1};
    m["tag"] = sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "Identifier for the processor."};
  }
  // Assigning by name replaces an entry of the same name set above. The script processor's
  // attribute is named script_id and only its JSON key is `id`, which leaves the computed `id`
  // intact.
  for (const auto& a : p.attrs) m[a.name] = AttrSchema(a);
  return m;
}

}  // namespace
}  // namespace processor

namespace {

// The read handler keeps `p` by reference, so the processor must outlive the resource. The
// elements of the static table do.
std::shared_ptr<sdk::schema::Resource> DataSourceProcessor(const processor::Processor& p) {
  auto r = std::make_shared<sdk::schema::Resource>();
  r->Description = p.description;
  r->Schema = processor::SchemaOf(p);
  r->ReadContext =
      utils::SdkCrud([&p](const common::Context&, sdk::schema::ResourceData& d, const std::any&) -> utils::Diagnostics {
        auto out = processor::Render(p, [&d](const std::string& k) { return d.Get(k); });
        if (!out.ok()) return utils::Errorf(out.error().message());
        if (auto st = d.Set("json", out->json); !st.ok()) return utils::Errorf(st.error().message());
        // Set last, so an error in rendering or in storing `json` returns before an identifier is
        // given.
        d.SetId(out->id);
        return {};
      });
  return r;
}

}  // namespace

std::vector<std::pair<std::string, std::shared_ptr<sdk::schema::Resource>>> DataSourceProcessors() {
  std::vector<std::pair<std::string, std::shared_ptr<sdk::schema::Resource>>> out;
  // The loop variable must be a reference: a copy would end with each round and leave the read
  // handler pointing at a destroyed processor.
  for (const auto& p : processor::Table()) {
    out.emplace_back("orvalis_ferrisk_ingest_processor_" + p.key, DataSourceProcessor(p));
  }
  return out;
}

}  // namespace ferrisk::ingest
