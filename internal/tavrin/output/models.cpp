// The output's conversions to and from Tavrin's output records.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "internal/tavrin/host_urls.h"
#include "internal/tavrin/output/output.h"
#include "internal/utils/clearing.h"
#include "internal/utils/typeutils.h"
#include "libs/openapi/json.h"

namespace tavrin::output {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;
using fw::path::Root;

namespace {

// Null stays absent; an unknown text goes out empty.
std::optional<std::string> OptString(const types::String& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ValueString();
}
std::optional<bool> OptBool(const types::Bool& v) {
  if (!utils::IsKnown(v)) return std::nullopt;
  return v.ValueBool();
}

std::optional<pvapi::NewOutputSsl> SslToAPI(const common::Context& ctx, const types::List& ssl, Diagnostics& diags) {
  if (!utils::IsKnown(ssl)) return std::nullopt;
  auto elems = utils::ListTypeAs<OutputSslModel>(ctx, ssl, Root("ssl"), diags);
  if (diags.HasError() || !elems || elems->empty()) return std::nullopt;
  const OutputSslModel& first = elems->front();
  pvapi::NewOutputSsl out;
  out.Certificate = OptString(first.Certificate);
  out.CertificateAuthorities = utils::ListTypeToSlice_String(
      ctx, first.CertificateAuthorities, Root("ssl").AtListIndex(0).AtName("certificate_authorities"), diags);
  out.Key = OptString(first.Key);
  return out;
}

// The members the create and update bodies of both kinds share.
template <class Body>
void FillBody(const common::Context& ctx, const OutputModel& m, bool update, Body& b, Diagnostics& diags) {
  b.Type = m.Type.ValueString();
  if (!update || !m.Name.IsNull()) b.Name = m.Name.ValueString();
  auto hosts = utils::ListTypeToSlice_String(ctx, m.Hosts, Root("hosts"), diags);
  if (hosts || !update) b.Hosts = hosts;
  b.CaSha256 = OptString(m.CaSha256);
  b.CaTrustedFingerprint = OptString(m.CaTrustedFingerprint);
  b.ConfigYaml = OptString(m.ConfigYaml);
  b.IsDefault = OptBool(m.DefaultIntegrations);
  b.IsDefaultMonitoring = OptBool(m.DefaultMonitoring);
  b.Ssl = SslToAPI(ctx, m.Ssl, diags);
}

template <class Union, class Body>
void EncodeBody(Union& u, const Body& body, Diagnostics& diags) {
  common::Status st;
  if constexpr (std::is_same_v<Body, pvapi::NewOutputFerrisk>)
    st = u.FromNewOutputFerrisk(body);
  else if constexpr (std::is_same_v<Body, pvapi::NewOutputPipewick>)
    st = u.FromNewOutputPipewick(body);
  else if constexpr (std::is_same_v<Body, pvapi::UpdateOutputFerrisk>)
    st = u.FromUpdateOutputFerrisk(body);
  else
    st = u.FromUpdateOutputPipewick(body);
  if (!st.ok()) diags.AddError(st.error().message(), "");
}

template <class Union, class Ferrisk, class Pipewick>
std::pair<Union, Diagnostics> ToAPI(const common::Context& ctx, const OutputModel& m, bool update) {
  Diagnostics diags;
  Union u;
  const std::string type = m.Type.ValueString();
  auto build = [&](auto body) {
    if constexpr (requires { body.Id; }) {
      if constexpr (!std::is_same_v<decltype(body.Id), openapi::NoField>) body.Id = OptString(m.OutputID);
    }
    FillBody(ctx, m, update, body, diags);
    if (diags.HasError()) return;
    EncodeBody(u, body, diags);
  };
  if (type == "pipewick")
    build(Pipewick{});
  else if (type == "ferrisk")
    build(Ferrisk{});
  else
    diags.AddError("unhandled output type: " + type, "");
  if (diags.HasError()) return {Union{}, diags};
  return {std::move(u), diags};
}

// What an update clears of what the configuration dropped (Tavrin merges an update into the stored
// output): hosts with null, which Tavrin refuses rather than keep the old ones; the fingerprints,
// texts that take no null, with ""; the YAML (nullable, and so written whenever it is not set) and
// the TLS settings with null.
constexpr utils::Clearing kClearings[] = {
    {.member = "hosts", .form = utils::kClearNull},
    {.member = "ca_sha256", .form = utils::kClearEmptyText},
    {.member = "ca_trusted_fingerprint", .form = utils::kClearEmptyText},
    {.member = "config_yaml", .form = utils::kClearNull},
    {.member = "ssl", .form = utils::kClearNull},
};

template <class Record>
Diagnostics FromRecord(const common::Context& ctx, const Record& r, OutputModel& m) {
  Diagnostics diags;
  OutputModel out = m;
  out.ID = types::StringPointerValue(r.Id);
  out.OutputID = types::StringPointerValue(r.Id);
  out.Name = types::StringValue(r.Name);
  out.Type = types::StringValue(r.Type);
  out.Hosts = KeptHostUrls(ctx, m.Hosts, r.Hosts, Root("hosts"), diags);
  out.CaSha256 = utils::AnsweredText(m.CaSha256, r.CaSha256);
  out.CaTrustedFingerprint = utils::AnsweredText(m.CaTrustedFingerprint, r.CaTrustedFingerprint);
  out.ConfigYaml = types::StringPointerValue(r.ConfigYaml);
  out.DefaultIntegrations = types::BoolPointerValue(r.IsDefault);
  out.DefaultMonitoring = types::BoolPointerValue(r.IsDefaultMonitoring);
  if (!r.Ssl) {
    // A planned empty block stays empty: Terraform holds an absent block as empty.
    const bool plannedEmpty = utils::IsKnown(m.Ssl) && m.Ssl.Elements().empty();
    out.Ssl = plannedEmpty ? m.Ssl : types::ListNull(GetSslAttrTypes());
  } else {
    OutputSslModel s{
        .CertificateAuthorities = utils::SliceToListType_String(ctx, r.Ssl->CertificateAuthorities,
                                                                Root("ssl").AtName("certificate_authorities"), diags),
        .Certificate = types::StringPointerValue(r.Ssl->Certificate),
        .Key = types::StringPointerValue(r.Ssl->Key),
    };
    auto [list, d] = types::ListValueFrom(ctx, GetSslAttrTypes(), std::vector<OutputSslModel>{s});
    diags.Append(utils::ConvertToAttrDiags(d, Root("ssl")));
    out.Ssl = list;
  }
  if (!diags.HasError()) m = std::move(out);
  return diags;
}

}  // namespace

std::pair<pvapi::NewOutputUnion, Diagnostics> OutputModel::ToAPICreateModel(const common::Context& ctx) const {
  return ToAPI<pvapi::NewOutputUnion, pvapi::NewOutputFerrisk, pvapi::NewOutputPipewick>(ctx, *this, false);
}

std::pair<pvapi::UpdateOutputUnion, Diagnostics> OutputModel::ToAPIUpdateModel(const common::Context& ctx,
                                                                               const OutputModel* prior) const {
  using Update = pvapi::UpdateOutputUnion;
  auto [u, diags] = ToAPI<Update, pvapi::UpdateOutputFerrisk, pvapi::UpdateOutputPipewick>(ctx, *this, true);
  if (prior == nullptr || diags.HasError() || !u.Raw()) return {std::move(u), diags};
  auto [held, hd] = ToAPI<Update, pvapi::UpdateOutputFerrisk, pvapi::UpdateOutputPipewick>(ctx, *prior, true);
  if (hd.HasError() || !held.Raw()) return {std::move(u), diags};
  auto body = openapi::ParseJSON(*u.Raw());
  auto was = openapi::ParseJSON(*held.Raw());
  if (!body.ok() || !was.ok()) return {std::move(u), diags};
  utils::ClearDropped(*body, *was, kClearings);
  if (auto st = u.UnmarshalJSON(body->dump()); !st.ok()) diags.AddError(st.error().message(), "");
  return {std::move(u), diags};
}

Diagnostics OutputModel::PopulateFromAPI(const common::Context& ctx, const std::optional<pvapi::OutputUnion>& union_) {
  Diagnostics diags;
  if (!union_) return diags;
  auto disc = union_->Discriminator();
  if (!disc.ok()) {
    diags.AddError(disc.error().message(), "");
    return diags;
  }
  if (*disc == "pipewick") {
    auto rec = union_->AsOutputPipewick();
    if (!rec.ok()) {
      diags.AddError(rec.error().message(), "");
      return diags;
    }
    return FromRecord(ctx, *rec, *this);
  }
  if (*disc == "ferrisk") {
    auto rec = union_->AsOutputFerrisk();
    if (!rec.ok()) {
      diags.AddError(rec.error().message(), "");
      return diags;
    }
    return FromRecord(ctx, *rec, *this);
  }
  diags.AddError("unhandled output type: " + *disc, "");
  return diags;
}

}  // namespace tavrin::output
