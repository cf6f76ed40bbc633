/*
 * Adds an error diagnostic to an apply that set out to create a resource, left a request without
 * an answer and returned no new state. UnansweredCreates hands the inner server a context carrying
 * a fresh record, lets the call finish, then judges by that record and by the prior, planned and
 * new states. UnansweredCreateAdvice does the wording: it finds the type's row in kAdoptions,
 * reads the object's names from the msgpack plan through TextAt, and phrases the import by the
 * row's Home. A type without a row gets no advice, so a new resource type needs one here.
 */
#include "provider/unanswered_creates.h"

#include <msgpack.hpp>

#include <array>
#include <exception>
#include <utility>

#include "libs/common/strings.h"
#include "libs/common/unanswered.h"
#include "provider/provider.h"

namespace provider {

namespace {

// Where an object lives, which says how it is found and imported.
enum class Home {
  kEngine,   // the search engine: "<cluster_uuid>/<name>"
  kSpace,    // a Pravine space: "<space_id>/<id>"
  kPravine,  // Pravine, in no space: "<id>"
  kTavrin,   // Tavrin: "<id>"
  kNone,     // cannot be imported: `advice` says what to do instead
};

// One row of kAdoptions. The rows are filled by position and leave off trailing fields, so a new
// field belongs at the end with a default, or the rows must change with it. `id` and `names` are
// paths into the plan, with a dot before a nested attribute.
struct Adoption {
  std::string_view type;  // after "orvalis_"
  Home home;
  std::string_view noun;    // "index"
  // Read only when the server chose the identifier; the other rows leave it empty.
  std::string_view plural;  // where it is looked for: "connectors"
  // The attribute holding the object's own identifier when the configuration may give it; empty
  // when the server always makes it, or when the name is the identifier.
  std::string_view id;
  // The attributes naming the object, first known wins; the identifier itself where `id` is empty
  // and the server does not make one.
  std::array<std::string_view, 2> names;
  bool server_made = false;  // the server always makes the identifier
  // Read for Home::kNone only, where it is all the guidance the user gets.
  std::string_view advice = {};
  // Set as the name before the plan is read, which also keeps `names` from being searched.
  std::string_view fixed_name = {};  // the name of a type with one object only
};

// clang-format off
constexpr Adoption kAdoptions[] = {
    {"ferrisk_index", Home::kEngine, "index", "", "", {"name"}},
    {"ferrisk_index_template", Home::kEngine, "index template", "", "", {"name"}},
    {"ferrisk_component_template", Home::kEngine, "component template", "", "", {"name"}},
    {"ferrisk_index_lifecycle", Home::kEngine, "lifecycle policy", "", "", {"name"}},
    {"ferrisk_data_stream", Home::kEngine, "data stream", "", "", {"name"}},
    {"ferrisk_data_stream_lifecycle", Home::kEngine, "data stream lifecycle", "", "", {"name"}},
    {"ferrisk_security_user", Home::kEngine, "user", "", "", {"username"}},
    {"ferrisk_security_role", Home::kEngine, "role", "", "", {"name"}},
    {"ferrisk_security_role_mapping", Home::kEngine, "role mapping", "", "", {"name"}},
    {"ferrisk_script", Home::kEngine, "script", "", "", {"script_id"}},
    {"ferrisk_cluster_settings", Home::kEngine, "cluster settings", "", "", {}, false, {}, "cluster-settings"},
    {"ferrisk_snapshot_repository", Home::kEngine, "snapshot repository", "", "", {"name"}},
    {"ferrisk_snapshot_lifecycle", Home::kEngine, "snapshot lifecycle policy", "", "", {"name"}},
    {"ferrisk_ingest_pipeline", Home::kEngine, "ingest pipeline", "", "", {"name"}},
    {"ferrisk_enrich_policy", Home::kEngine, "enrich policy", "", "", {"name"}},
    {"ferrisk_transform", Home::kEngine, "transform", "", "", {"name"}},
    {"ferrisk_watch", Home::kEngine, "watch", "", "", {"watch_id"}},
    {"ferrisk_pipewick_pipeline", Home::kEngine, "pipeline", "", "", {"pipeline_id"}},
    {"ferrisk_security_api_key", Home::kNone, "API key", "", "", {"name"}, false,
     "The API key may have been made on the engine: find it there by its name and invalidate it."},
    {"ferrisk_security_system_user", Home::kNone, "built-in user", "", "", {"username"}, false,
     "The built-in user may have been changed on the engine; the next apply sends its settings again."},
    {"pravine_space", Home::kPravine, "space", "", "", {"space_id"}},
    {"pravine_security_role", Home::kPravine, "role", "", "", {"name"}},
    {"pravine_synthetics_private_location", Home::kPravine, "private location", "synthetics private locations", "",
     {"label"}, true},
    {"pravine_alerting_rule", Home::kSpace, "rule", "rules", "rule_id", {"name"}},
    {"pravine_action_connector", Home::kSpace, "connector", "connectors", "connector_id", {"name"}},
    {"pravine_synthetics_monitor", Home::kSpace, "monitor", "synthetics monitors", "", {"name"}, true},
    {"pravine_data_view", Home::kSpace, "data view", "data views", "data_view.id", {"data_view.name", "data_view.title"}},
    {"pravine_slo", Home::kSpace, "SLO", "SLOs", "slo_id", {"name"}},
    {"pravine_import_saved_objects", Home::kNone, "saved objects", "", "", {}, false,
     "The file may have been imported into the space; the next apply imports it again."},
    {"tavrin_agent_policy", Home::kTavrin, "agent policy", "agent policies", "policy_id", {"name"}},
    {"tavrin_integration_policy", Home::kTavrin, "integration policy", "integration policies", "policy_id", {"name"}},
    {"tavrin_output", Home::kTavrin, "output", "outputs", "output_id", {"name"}},
    {"tavrin_server_host", Home::kTavrin, "server host", "server hosts", "host_id", {"name"}},
    {"tavrin_integration", Home::kNone, "integration package", "", "", {"name"}, false,
     "The package may have been installed; the next apply installs it again and takes it over."},
};
// clang-format on

// The known text at `path` ("a" or "a.b") of an object in Terraform's msgpack form; "" where it is
// absent, null, unknown or not a text.
std::string TextAt(const msgpack::object& root, std::string_view path) {
  // Takes one key off the path per round: "data_view.name" first looks up "data_view", leaving
  // "name", then looks up "name", leaving nothing, which ends the loop.
  const msgpack::object* at = &root;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string_view key = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    // Null is msgpack's nil and an unknown value an extension type, so neither passes this test or
    // the one for a text below.
    if (at->type != msgpack::type::MAP) return "";
    const msgpack::object* next = nullptr;
    for (uint32_t i = 0; i < at->via.map.size; ++i) {
      const msgpack::object_kv& kv = at->via.map.ptr[i];
      if (kv.key.type == msgpack::type::STR && std::string_view(kv.key.via.str.ptr, kv.key.via.str.size) == key) {
        next = &kv.val;
        break;
      }
    }
    if (next == nullptr) return "";
    at = next;
  }
  if (at->type != msgpack::type::STR) return "";
  // Copied, because the text belongs to the unpacked plan, which is gone once the caller leaves
  // its try block.
  return std::string(at->via.str.ptr, at->via.str.size);
}

// Gives the start of a sentence that UnansweredCreateAdvice goes on with " did not come before
// ...", so both endings must fit those words. `requests` should not be empty: the text would then
// name no request. ApplyResourceChange returns early in that case.
std::string Requests(const std::vector<std::string>& requests) {
  std::string out = requests.size() == 1 ? "The request " : "The requests ";
  for (size_t i = 0; i < requests.size(); ++i) {
    if (i > 0) out += ", ";
    out += common::Quote(requests[i]);
  }
  return out + (requests.size() == 1 ? " was sent, but its answer" : " were sent, but their answers");
}

}  // namespace

std::optional<Advice> UnansweredCreateAdvice(std::string_view type_name, std::string_view planned,
                                             const std::vector<std::string>& requests, const std::string& err) {
  const std::string prefix = std::string(kTypeName) + "_";
  // Also guards the substr below, which would throw on a type name shorter than the prefix.
  if (type_name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const Adoption* a = nullptr;
  for (const Adoption& e : kAdoptions) {
    if (e.type == type_name.substr(prefix.size())) {
      a = &e;
      break;
    }
  }
  if (a == nullptr) return std::nullopt;

  // "default" stands unless the plan of an object in a space gives a known space_id.
  std::string id, name(a->fixed_name), space = "default";
  std::string_view named_by;  // the attribute the name came from, its last part
  try {
    msgpack::object_handle oh = msgpack::unpack(planned.data(), planned.size());
    const msgpack::object& plan = oh.get();
    if (!a->id.empty()) id = TextAt(plan, a->id);
    for (std::string_view attr : a->names) {
      // Skips the unused second slot of `names` and stops looking once a name is known. A data
      // view whose name is unknown and whose title is "logs-*" ends with name "logs-*" and
      // named_by "title".
      if (attr.empty() || !name.empty()) continue;
      name = TextAt(plan, attr);
      // Without a dot rfind gives npos, and npos + 1 wraps to 0, which keeps the whole attribute.
      named_by = attr.substr(attr.rfind('.') + 1);
    }
    if (a->home == Home::kSpace) {
      if (std::string s = TextAt(plan, "space_id"); !s.empty()) space = s;
    }
  } catch (const std::exception&) {
    // A plan we cannot read still gets the advice, only without the object's names.
  }
  // Where the configuration gives no identifier of a type that has one, the server makes it.
  const bool server_made = a->server_made || (!a->id.empty() && id.empty());
  // The object's identifier where the configuration gives it, else its name.
  const std::string label = id.empty() ? name : id;

  Advice out;
  out.summary =
      "The create of " + std::string(type_name) + (label.empty() ? "" : " " + common::Quote(label)) + " was cut off";
  out.detail = Requests(requests) + " did not come before the provider stopped waiting (" +
               (err.empty() ? "context canceled" : err) + "). ";
  const std::string noun(a->noun);
  const std::string import = " (terraform import, or an import block)";
  switch (a->home) {
    case Home::kNone:
      out.detail += std::string(a->advice);
      break;
    // The cluster's UUID is not at hand here, so it stays a placeholder for the user to fill in:
    // an index named "logs" gives "<cluster_uuid>/logs".
    case Home::kEngine:
      out.detail += "The " + noun +
                    " may have been made on the search engine without being recorded in the state: adopt it with "
                    "an import of the identifier " +
                    common::Quote("<cluster_uuid>/" + (name.empty() ? "<name>" : name)) + import +
                    ", <cluster_uuid> being the cluster_uuid that GET / answers (the orvalis_ferrisk_info data "
                    "source reads it).";
      break;
    case Home::kSpace:
    case Home::kPravine:
    case Home::kTavrin: {
      const std::string product = a->home == Home::kTavrin ? "Tavrin" : "Pravine";
      const std::string space_part = a->home == Home::kSpace ? space + "/" : "";
      // The identifier is known from the plan, so the import can be spelled out: a rule with
      // rule_id "r1" in space "ops" is imported as "ops/r1".
      if (!server_made) {
        out.detail += "The " + noun + " may have been made in " + product +
                      " without being recorded in the state: adopt it with an import of the identifier " +
                      common::Quote(space_part + label) + import + ".";
        break;
      }
      // The identifier came only with the lost answer, so the user has to look it up. A rule named
      // "cpu" without a rule_id is to be found among the rules of the space "default" by its name,
      // and imported as "default/<rule id>".
      std::string where = a->home == Home::kSpace
                              ? "among the " + std::string(a->plural) + " of the Pravine space " + common::Quote(space)
                              : "among " + product + "'s " + std::string(a->plural);
      out.detail += "The " + noun + " may have been made in " + product + ", with an identifier " + product +
                    " chose, without being recorded in the state: find it " + where +
                    (name.empty() ? "" : " by its " + std::string(named_by) + " " + common::Quote(name)) +
                    " and adopt it with an import of the identifier " +
                    common::Quote(space_part + "<" + noun + " id>") + import +
                    ", or delete it there; otherwise the next apply makes another.";
      break;
    }
  }
  return out;
}

namespace {

// A DynamicValue carries msgpack or JSON; msgpack is looked at first, and its nil is the single
// byte 0xc0. With both empty it counts as null too, so a new_state the inner server did not fill
// in reads as no state.
bool IsNull(const tfplugin6::DynamicValue& v) {
  if (!v.msgpack().empty()) return v.msgpack() == "\xc0";
  return v.json().empty() || v.json() == "null";
}

class UnansweredCreates final : public tfplugin::tfprotov6::ForwardingServer {
 public:
  using ForwardingServer::ForwardingServer;

  grpc::Status ApplyResourceChange(const common::Context& ctx, const tfplugin6::ApplyResourceChange::Request& req,
                                   tfplugin6::ApplyResourceChange::Response* resp) override {
    // Made anew for each call, so applies running at the same time do not mix their requests.
    auto record = std::make_shared<common::Unanswered>();
    grpc::Status st = inner().ApplyResourceChange(common::WithUnanswered(ctx, record), req, resp);
    // Only a create that leaves nothing in the state loses its object.
    if (!st.ok() || record->Empty() || !IsNull(req.prior_state()) || IsNull(req.planned_state()) ||
        !IsNull(resp->new_state())) {
      return st;
    }
    // Only the msgpack form is passed on; were the plan in JSON, this would be empty, fail to
    // unpack and give advice without names.
    auto advice = UnansweredCreateAdvice(req.type_name(), req.planned_state().msgpack(), record->Requests(), ctx.Err());
    if (!advice) return st;
    // Appended after the diagnostics the inner server reported, which stay as they are.
    tfplugin6::Diagnostic* d = resp->add_diagnostics();
    d->set_severity(tfplugin6::Diagnostic::ERROR);
    d->set_summary(advice->summary);
    d->set_detail(advice->detail);
    return st;
  }
};

}  // namespace

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> WithUnansweredCreateAdvice(
    std::shared_ptr<tfplugin::tfprotov6::ProviderServer> inner) {
  return std::make_shared<UnansweredCreates>(std::move(inner));
}

}  // namespace provider
