#include "internal/tavrin/host_urls.h"

#include <nlohmann/json.hpp>

#include "internal/utils/answerform.h"
#include "internal/utils/typeutils.h"

namespace tavrin {

namespace types = framework::types;

namespace fw = framework;

namespace {

using nlohmann::json;

const utils::AnswerRewrite kUrlForm[] = {{.member = "", .answered_as = "", .same = utils::UrlWithDefaultPort}};

// The texts of a known list whose elements are all known; none otherwise.
std::optional<json> Texts(const types::List& list) {
  if (!utils::IsKnown(list)) return std::nullopt;
  json out = json::array();
  for (const auto& e : list.Elements()) {
    const types::String s(e);
    if (!utils::IsKnown(s)) return std::nullopt;
    out.push_back(s.ValueString());
  }
  return out;
}

class HostUrlsAsStatedModifier : public fw::planmodifier::List {
 public:
  std::string Description(const common::Context&) const override {
    return "Keeps the URLs in state when the configured ones name the same places.";
  }
  void PlanModifyList(const common::Context&, const fw::planmodifier::ListRequest& req,
                      fw::planmodifier::ListResponse* resp) const override {
    auto configured = Texts(req.ConfigValue);
    auto stated = Texts(req.StateValue);
    if (!configured || !stated || *configured == *stated) return;
    if (utils::SameButForRewrites(*configured, *stated, kUrlForm)) resp->PlanValue = req.StateValue;
  }
  bool Skips(const fw::planmodifier::RawValues& v) const override {
    return v.State.IsNull() || v.Config.IsNull() || v.Config == v.State;
  }
};

}  // namespace

types::List KeptHostUrls(const common::Context& ctx, const types::List& kept,
                         const std::optional<std::vector<std::string>>& answered, const fw::path::Path& at,
                         fw::diag::Diagnostics& diags) {
  auto configured = Texts(kept);
  if (!answered || !configured) return utils::SliceToListType_String(ctx, answered, at, diags);
  const json out = utils::KeepConfigured(*configured, json(*answered), kUrlForm);
  return utils::SliceToListType_String(ctx, out.get<std::vector<std::string>>(), at, diags);
}

std::shared_ptr<const fw::planmodifier::List> HostUrlsAsStated() {
  return std::make_shared<HostUrlsAsStatedModifier>();
}

}  // namespace tavrin
