/*
 * Turns the getters of an ApiClient into pairs of a client and its diagnostics, so a caller gets
 * either a usable pointer or an error it can hand on. The lookups differ in the getter they ask,
 * while one shared template picks the error text. Operations on older-style resource data first
 * build a holder and go on only when that gave no error. Nothing is kept between calls except one
 * empty ApiClient that stands in for a null holder.
 */
#include "internal/clients/lookup.h"

namespace clients {

namespace {

// The getter has already run by the time this is called, so `holder` is not dereferenced here: it
// only decides which text of `missing` applies.
template <class T>
std::pair<std::shared_ptr<T>, framework::diag::Diagnostics> Reached(const ApiClient* holder,
                                                                    const common::Result<std::shared_ptr<T>>& found,
                                                                    const Missing& missing) {
  if (found.ok()) return {*found, {}};
  framework::diag::Diagnostics d;
  // With a null holder and summary "A", unconfigured_summary "B" gives B, and an empty one falls
  // through to A. With both empty, the text is the error in `found`.
  if (!holder && !missing.unconfigured_summary.empty()) {
    d.AddError(missing.unconfigured_summary, missing.unconfigured_detail);
  } else if (missing.summary.empty()) {
    d.AddError(found.error().message(), "");
  } else {
    d.AddError(missing.summary, missing.detail);
  }
  return {nullptr, d};
}

// Asked in place of a missing holder: it has no client, and says so in its own words.
const ApiClient& OrEmpty(const ApiClient* holder) {
  // Static because a reference to it is returned. It is built once, on the first call, and shared
  // by every later caller, which the const type allows.
  static const ApiClient kEmpty;
  return holder ? *holder : kEmpty;
}

}  // namespace

std::pair<std::shared_ptr<ferriskclient::Client>, framework::diag::Diagnostics> FerriskClientOf(
    const ApiClient* holder, const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetFKClient(), missing);
}
std::pair<std::shared_ptr<PravineRestClient>, framework::diag::Diagnostics> PravineClientOf(const ApiClient* holder,
                                                                                            const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetPravineClient(), missing);
}
std::pair<std::shared_ptr<PravineRestClient>, framework::diag::Diagnostics> PravineClientOf(
    const sdk::schema::ResourceData& d, const sdk::schema::Meta& meta, const Missing& missing) {
  auto [api, diags] = NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return {nullptr, diags};
  // The returned shared_ptr holds its own share of the client, so the client outlives `api`, which
  // is released here.
  return PravineClientOf(api.get(), missing);
}
std::pair<std::shared_ptr<PravineOapiClient>, framework::diag::Diagnostics> PravineOapiClientOf(
    const ApiClient* holder, const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetPravineOapiClient(), missing);
}
std::pair<std::shared_ptr<AlertingAPI>, framework::diag::Diagnostics> AlertingClientOf(const ApiClient* holder,
                                                                                       const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetAlertingClient(), missing);
}
std::pair<std::shared_ptr<ConnectorsClient>, framework::diag::Diagnostics> ConnectorsClientOf(
    const common::Context& ctx, const ApiClient* holder, const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetPravineConnectorsClient(ctx), missing);
}
std::pair<std::shared_ptr<SloAPI>, framework::diag::Diagnostics> SloClientOf(const ApiClient* holder,
                                                                             const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetSloClient(), missing);
}
std::pair<std::shared_ptr<TavrinClient>, framework::diag::Diagnostics> TavrinClientOf(const ApiClient* holder,
                                                                                      const Missing& missing) {
  return Reached(holder, OrEmpty(holder).GetTavrinClient(), missing);
}

std::pair<std::optional<SdkTarget>, framework::diag::Diagnostics> ClientAndId(const sdk::schema::ResourceData& d,
                                                                              const sdk::schema::Meta& meta,
                                                                              IdParser parse) {
  auto [api, diags] = NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return {std::nullopt, diags};
  auto [id, id_diags] = parse(d.Id());
  if (id_diags.HasError()) return {std::nullopt, id_diags};
  // `*id` relies on the parser giving an identifier whenever it reports no error, a rule that any
  // other IdParser passed in must keep too.
  return {SdkTarget{api, *id}, diags};
}

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> IdToStore(const common::Context& ctx,
                                                                              ApiClient& api, std::string_view stored,
                                                                              const std::string& name) {
  // `api` is not consulted on this path. A stored text that cannot be read comes back as the
  // parser's diagnostics and is not replaced by a freshly formed identifier.
  if (!stored.empty()) return CompositeIdFromStr(stored);
  return api.ID(ctx, name);
}

}  // namespace clients
