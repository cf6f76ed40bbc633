/*
 * Serves protocol 6 from a provider that speaks protocol 5. UpgradeServer wraps the protocol-5
 * server in an Adapter, whose methods build a protocol-5 request, call the wrapped server, and
 * carry the answer and its status back. Calls with the same layout on both sides go through Same
 * and CopyByFieldNumber, while GetProviderSchema and ValidateProviderConfig are written out
 * because their messages differ. TakeSchema and UpgradeBlock convert schemas by moving the texts
 * out of their input, so a caller that must keep its schema has to pass a copy, as UpgradeSchema
 * does.
 */
#include "libs/tfplugin/tf5to6/tf5to6.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>

#include <vector>

namespace tfplugin::tf5to6 {

namespace gpb = google::protobuf;

namespace {

// Copies the set fields of one message into another of a different type, matching them by number.
// Repeated fields are appended to, so `to` must be empty on entry; the recursive calls keep that
// rule, as they pass a message that was just created.
void CopyByReflection(const gpb::Message& from, gpb::Message* to) {
  const gpb::Reflection* fr = from.GetReflection();
  const gpb::Reflection* tr = to->GetReflection();
  const gpb::Descriptor* td = to->GetDescriptor();
  std::vector<const gpb::FieldDescriptor*> fields;
  // Lists only fields that are set and repeated fields that are not empty, so an unset optional
  // field stays unset, while an optional 0 that was set is listed and copied.
  fr->ListFields(from, &fields);
  // Reflection may place a text here when it cannot return a reference to the stored one. The next
  // read may overwrite it, so each text is copied into the target at once.
  std::string scratch;
  for (const gpb::FieldDescriptor* f : fields) {
    const gpb::FieldDescriptor* t = td->FindFieldByNumber(f->number());
    // Reflection aborts the process when an accessor does not fit the field's C++ type or its
    // repeatedness, so a field without a fitting partner is skipped. Nothing reports the skip.
    if (t == nullptr || t->cpp_type() != f->cpp_type() || t->is_repeated() != f->is_repeated()) continue;
    if (f->is_repeated()) {
      // Maps come through here as well: reflection shows a map field as repeated entry messages,
      // so each entry is copied by the message case below.
      const int n = fr->FieldSize(from, f);
      for (int i = 0; i < n; ++i) {
        switch (f->cpp_type()) {
          case gpb::FieldDescriptor::CPPTYPE_INT32:
            tr->AddInt32(to, t, fr->GetRepeatedInt32(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_INT64:
            tr->AddInt64(to, t, fr->GetRepeatedInt64(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_UINT32:
            tr->AddUInt32(to, t, fr->GetRepeatedUInt32(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_UINT64:
            tr->AddUInt64(to, t, fr->GetRepeatedUInt64(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_DOUBLE:
            tr->AddDouble(to, t, fr->GetRepeatedDouble(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_FLOAT:
            tr->AddFloat(to, t, fr->GetRepeatedFloat(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_BOOL:
            tr->AddBool(to, t, fr->GetRepeatedBool(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_ENUM:
            // Goes by number, because the two fields have distinct enum types and a value
            // descriptor of one does not belong to the other.
            tr->AddEnumValue(to, t, fr->GetRepeatedEnumValue(from, f, i));
            break;
          case gpb::FieldDescriptor::CPPTYPE_STRING:
            // This case covers both string and bytes fields. Nothing here checks for UTF-8, which
            // is what makes this function usable as the fallback.
            tr->AddString(to, t, fr->GetRepeatedStringReference(from, f, i, &scratch));
            break;
          case gpb::FieldDescriptor::CPPTYPE_MESSAGE:
            CopyByReflection(fr->GetRepeatedMessage(from, f, i), tr->AddMessage(to, t));
            break;
        }
      }
      continue;
    }
    // Singular fields. A oneof needs no special care: at most one of its members is set in the
    // source, so at most one is set in the target.
    switch (f->cpp_type()) {
      case gpb::FieldDescriptor::CPPTYPE_INT32:
        tr->SetInt32(to, t, fr->GetInt32(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_INT64:
        tr->SetInt64(to, t, fr->GetInt64(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_UINT32:
        tr->SetUInt32(to, t, fr->GetUInt32(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_UINT64:
        tr->SetUInt64(to, t, fr->GetUInt64(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_DOUBLE:
        tr->SetDouble(to, t, fr->GetDouble(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_FLOAT:
        tr->SetFloat(to, t, fr->GetFloat(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_BOOL:
        tr->SetBool(to, t, fr->GetBool(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_ENUM:
        tr->SetEnumValue(to, t, fr->GetEnumValue(from, f));
        break;
      case gpb::FieldDescriptor::CPPTYPE_STRING:
        tr->SetString(to, t, fr->GetStringReference(from, f, &scratch));
        break;
      case gpb::FieldDescriptor::CPPTYPE_MESSAGE:
        // MutableMessage marks the submessage as present even if the recursion then copies
        // nothing, so an empty message that was set stays set.
        CopyByReflection(fr->GetMessage(from, f), tr->MutableMessage(to, t));
        break;
    }
  }
  // Unknown fields are dropped here: a number unknown here may mean something else in the other version.
}

}  // namespace

// Replaces the content of `to` with that of `from`; the message types may differ, but they have to
// give each field number the same type and meaning. It returns nothing, so a caller does not learn
// which of the two routes was taken or whether a field was skipped.
void CopyByFieldNumber(const gpb::Message& from, gpb::Message* to) {
  // Through the wire format: the generated code needs no descriptors, and building both protocols'
  // descriptors on the first reflected copy cost every provider process about 9 million instructions.
  // With the same layouts, a number unknown to one side is unknown to the other, and stays unknown.
  std::string wire;
  // ParseFromString clears its target first, so old content does not mix with the new.
  if (from.SerializeToString(&wire) && to->ParseFromString(wire)) return;
  // The parse refuses texts that are not UTF-8, which a server's message may carry; copy those as they are.
  to->Clear();
  // The clear above is needed because a failed parse may have filled part of the target. The
  // reflected copy appends to repeated fields, so a step parsed before the failure would otherwise
  // appear twice.
  CopyByReflection(from, to);
}

namespace {

// Moves the texts: the protocol-5 answer is dropped afterwards, and holding both copies of every
// description at once raised the peak memory of answering GetProviderSchema.
void UpgradeBlock(::tfplugin5::Schema::Block* in, ::tfplugin6::Schema::Block* out) {
  // Attributes and nested blocks are appended below, so `out` has to be a fresh block.
  out->set_version(in->version());
  out->set_description(std::move(*in->mutable_description()));
  // The cast keeps the number, so it relies on both StringKind enums giving a kind the same
  // number.
  out->set_description_kind(static_cast<::tfplugin6::StringKind>(in->description_kind()));
  out->set_deprecated(in->deprecated());
  // This list names each field by hand. Unlike a copy by field number, a field added to both
  // protocols is lost here until it gets its own line. The protocol-6 nested type is not set, so
  // the attribute is described by its type text.
  for (auto& a : *in->mutable_attributes()) {
    auto* o = out->add_attributes();
    o->set_name(std::move(*a.mutable_name()));
    o->set_type(std::move(*a.mutable_type()));
    o->set_description(std::move(*a.mutable_description()));
    o->set_required(a.required());
    o->set_optional(a.optional());
    o->set_computed(a.computed());
    o->set_sensitive(a.sensitive());
    o->set_description_kind(static_cast<::tfplugin6::StringKind>(a.description_kind()));
    o->set_deprecated(a.deprecated());
    o->set_write_only(a.write_only());
  }
  for (auto& b : *in->mutable_block_types()) {
    auto* o = out->add_block_types();
    o->set_type_name(std::move(*b.mutable_type_name()));
    // The nesting enums have the same values in both versions.
    o->set_nesting(static_cast<::tfplugin6::Schema::NestedBlock::NestingMode>(b.nesting()));
    o->set_min_items(b.min_items());
    o->set_max_items(b.max_items());
    // The check matters because mutable_block would create a block on both sides, turning an
    // absent one into an empty one. The recursion goes as deep as the blocks are nested.
    if (b.has_block()) UpgradeBlock(b.mutable_block(), o->mutable_block());
  }
}

// Empties `in` as it goes.
::tfplugin6::Schema TakeSchema(::tfplugin5::Schema* in) {
  ::tfplugin6::Schema out;
  // The version belongs to the schema itself and is separate from the block's version, which
  // UpgradeBlock copies.
  out.set_version(in->version());
  if (in->has_block()) UpgradeBlock(in->mutable_block(), out.mutable_block());
  ::tfplugin5::Schema().Swap(in);
  // By now `in` is an empty schema: the swap gave its remains to a temporary that is destroyed at
  // the end of that statement. When many schemas are converted in a row, the memory of each is
  // released before the next one starts.
  return out;
}

// Field by field: the copy by field number would build both protocols' descriptors, which a start
// that only answers GetProviderSchema otherwise never needs.
void CopyCapabilities(const ::tfplugin5::ServerCapabilities& in, ::tfplugin6::ServerCapabilities* out) {
  // As in UpgradeBlock, a capability added to both protocols has to be added here too, or it reads
  // as false on the protocol-6 side.
  out->set_plan_destroy(in.plan_destroy());
  out->set_get_provider_schema_optional(in.get_provider_schema_optional());
  out->set_move_resource_state(in.move_resource_state());
}

using V5 = tfprotov5::ProviderServer;

// Answers each protocol-6 call by calling the matching protocol-5 method. It keeps no state
// between calls apart from the pointer to the wrapped server, so it adds no ordering rules of its
// own.
class Adapter final : public tfprotov6::ProviderServer {
 public:
  // Shares ownership of the server. The pointer is dereferenced without a check in each call, so
  // it must not be null.
  explicit Adapter(std::shared_ptr<V5> v5) : v5_(std::move(v5)) {}

  grpc::Status GetMetadata(const common::Context& ctx, const ::tfplugin6::GetMetadata::Request& req,
                           ::tfplugin6::GetMetadata::Response* resp) override {
    return Same(ctx, req, resp, &V5::GetMetadata);
  }

  // The protocol-6 request is not read, and an empty protocol-5 request is sent instead. The
  // answer is converted in parts: schemas by moving, functions and diagnostics by field number,
  // capabilities by hand.
  grpc::Status GetProviderSchema(const common::Context& ctx, const ::tfplugin6::GetProviderSchema::Request&,
                                 ::tfplugin6::GetProviderSchema::Response* resp) override {
    ::tfplugin5::GetProviderSchema::Request in;
    ::tfplugin5::GetProviderSchema::Response out;
    // The status is held until the end and does not stop the conversion, so diagnostics that come
    // with a failed status still reach the caller.
    grpc::Status st = v5_->GetSchema(ctx, in, &out);
    // Without the check, mutable_provider would create an empty provider schema that the wrapped
    // server never sent.
    if (out.has_provider()) *resp->mutable_provider() = TakeSchema(out.mutable_provider());
    if (out.has_provider_meta()) *resp->mutable_provider_meta() = TakeSchema(out.mutable_provider_meta());
    // The loop variable refers to the entry inside the map, so TakeSchema empties it in place. The
    // entry itself stays in the map, which keeps the iteration valid, and `out` is a local whose
    // schemas are not read again.
    for (auto& [name, schema] : *out.mutable_resource_schemas()) {
      (*resp->mutable_resource_schemas())[name] = TakeSchema(&schema);
    }
    for (auto& [name, schema] : *out.mutable_data_source_schemas()) {
      (*resp->mutable_data_source_schemas())[name] = TakeSchema(&schema);
    }
    for (auto& [name, schema] : *out.mutable_ephemeral_resource_schemas()) {
      (*resp->mutable_ephemeral_resource_schemas())[name] = TakeSchema(&schema);
    }
    // The index operator creates the entry under the same name, and the copy then fills it in
    // place.
    for (const auto& [name, fn] : out.functions()) {
      CopyByFieldNumber(fn, &(*resp->mutable_functions())[name]);
    }
    for (const auto& d : out.diagnostics()) CopyByFieldNumber(d, resp->add_diagnostics());
    // The check keeps "no capabilities sent" distinct from "all capabilities false".
    if (out.has_server_capabilities()) CopyCapabilities(out.server_capabilities(), resp->mutable_server_capabilities());
    return st;
  }

  // Protocol 5 validates the provider configuration as part of preparing it, so this call goes to
  // PrepareProviderConfig. The config is passed on, but only the diagnostics and the status come
  // back.
  grpc::Status ValidateProviderConfig(const common::Context& ctx,
                                      const ::tfplugin6::ValidateProviderConfig::Request& req,
                                      ::tfplugin6::ValidateProviderConfig::Response* resp) override {
    ::tfplugin5::PrepareProviderConfig::Request in;
    // A request without a config stays without one; mutable_config alone would make it present and
    // empty.
    if (req.has_config()) CopyByFieldNumber(req.config(), in.mutable_config());
    ::tfplugin5::PrepareProviderConfig::Response out;
    grpc::Status st = v5_->PrepareProviderConfig(ctx, in, &out);
    // Protocol 6 has no prepared config: Terraform uses the configuration as written.
    for (const auto& d : out.diagnostics()) CopyByFieldNumber(d, resp->add_diagnostics());
    return st;
  }

  // Only the name differs between the versions; the messages have the same layout, so the generic
  // copy is enough.
  grpc::Status ValidateResourceConfig(const common::Context& ctx,
                                      const ::tfplugin6::ValidateResourceConfig::Request& req,
                                      ::tfplugin6::ValidateResourceConfig::Response* resp) override {
    return Same(ctx, req, resp, &V5::ValidateResourceTypeConfig);
  }
  grpc::Status ValidateDataResourceConfig(const common::Context& ctx,
                                          const ::tfplugin6::ValidateDataResourceConfig::Request& req,
                                          ::tfplugin6::ValidateDataResourceConfig::Response* resp) override {
    return Same(ctx, req, resp, &V5::ValidateDataSourceConfig);
  }
  // The map and the JSON in the raw state need no special handling, since both are ordinary fields
  // to the copy.
  grpc::Status UpgradeResourceState(const common::Context& ctx, const ::tfplugin6::UpgradeResourceState::Request& req,
                                    ::tfplugin6::UpgradeResourceState::Response* resp) override {
    return Same(ctx, req, resp, &V5::UpgradeResourceState);
  }
  grpc::Status GetResourceIdentitySchemas(const common::Context& ctx,
                                          const ::tfplugin6::GetResourceIdentitySchemas::Request& req,
                                          ::tfplugin6::GetResourceIdentitySchemas::Response* resp) override {
    return Same(ctx, req, resp, &V5::GetResourceIdentitySchemas);
  }
  grpc::Status UpgradeResourceIdentity(const common::Context& ctx,
                                       const ::tfplugin6::UpgradeResourceIdentity::Request& req,
                                       ::tfplugin6::UpgradeResourceIdentity::Response* resp) override {
    return Same(ctx, req, resp, &V5::UpgradeResourceIdentity);
  }
  // Called Configure in protocol 5.
  grpc::Status ConfigureProvider(const common::Context& ctx, const ::tfplugin6::ConfigureProvider::Request& req,
                                 ::tfplugin6::ConfigureProvider::Response* resp) override {
    return Same(ctx, req, resp, &V5::Configure);
  }
  grpc::Status ReadResource(const common::Context& ctx, const ::tfplugin6::ReadResource::Request& req,
                            ::tfplugin6::ReadResource::Response* resp) override {
    return Same(ctx, req, resp, &V5::ReadResource);
  }
  grpc::Status PlanResourceChange(const common::Context& ctx, const ::tfplugin6::PlanResourceChange::Request& req,
                                  ::tfplugin6::PlanResourceChange::Response* resp) override {
    return Same(ctx, req, resp, &V5::PlanResourceChange);
  }
  grpc::Status ApplyResourceChange(const common::Context& ctx, const ::tfplugin6::ApplyResourceChange::Request& req,
                                   ::tfplugin6::ApplyResourceChange::Response* resp) override {
    return Same(ctx, req, resp, &V5::ApplyResourceChange);
  }
  grpc::Status ImportResourceState(const common::Context& ctx, const ::tfplugin6::ImportResourceState::Request& req,
                                   ::tfplugin6::ImportResourceState::Response* resp) override {
    return Same(ctx, req, resp, &V5::ImportResourceState);
  }
  grpc::Status MoveResourceState(const common::Context& ctx, const ::tfplugin6::MoveResourceState::Request& req,
                                 ::tfplugin6::MoveResourceState::Response* resp) override {
    return Same(ctx, req, resp, &V5::MoveResourceState);
  }
  grpc::Status ReadDataSource(const common::Context& ctx, const ::tfplugin6::ReadDataSource::Request& req,
                              ::tfplugin6::ReadDataSource::Response* resp) override {
    return Same(ctx, req, resp, &V5::ReadDataSource);
  }
  grpc::Status GetFunctions(const common::Context& ctx, const ::tfplugin6::GetFunctions::Request& req,
                            ::tfplugin6::GetFunctions::Response* resp) override {
    return Same(ctx, req, resp, &V5::GetFunctions);
  }
  // A server that does not implement functions answers with its own status, which Same returns
  // unchanged.
  grpc::Status CallFunction(const common::Context& ctx, const ::tfplugin6::CallFunction::Request& req,
                            ::tfplugin6::CallFunction::Response* resp) override {
    return Same(ctx, req, resp, &V5::CallFunction);
  }
  grpc::Status ValidateEphemeralResourceConfig(const common::Context& ctx,
                                               const ::tfplugin6::ValidateEphemeralResourceConfig::Request& req,
                                               ::tfplugin6::ValidateEphemeralResourceConfig::Response* resp) override {
    return Same(ctx, req, resp, &V5::ValidateEphemeralResourceConfig);
  }
  // The optional private value keeps its presence through the copy, so a caller can tell an empty
  // value from none.
  grpc::Status OpenEphemeralResource(const common::Context& ctx, const ::tfplugin6::OpenEphemeralResource::Request& req,
                                     ::tfplugin6::OpenEphemeralResource::Response* resp) override {
    return Same(ctx, req, resp, &V5::OpenEphemeralResource);
  }
  grpc::Status RenewEphemeralResource(const common::Context& ctx,
                                      const ::tfplugin6::RenewEphemeralResource::Request& req,
                                      ::tfplugin6::RenewEphemeralResource::Response* resp) override {
    return Same(ctx, req, resp, &V5::RenewEphemeralResource);
  }
  grpc::Status CloseEphemeralResource(const common::Context& ctx,
                                      const ::tfplugin6::CloseEphemeralResource::Request& req,
                                      ::tfplugin6::CloseEphemeralResource::Response* resp) override {
    return Same(ctx, req, resp, &V5::CloseEphemeralResource);
  }
  // Called Stop in protocol 5. The error text is a field of the response, so it arrives even when
  // the status is OK.
  grpc::Status StopProvider(const common::Context& ctx, const ::tfplugin6::StopProvider::Request& req,
                            ::tfplugin6::StopProvider::Response* resp) override {
    return Same(ctx, req, resp, &V5::Stop);
  }

 private:
  // For RPCs whose request and response have the same layout in both versions.
  template <class Req6, class Resp6, class Req5, class Resp5>
  grpc::Status Same(const common::Context& ctx, const Req6& req, Resp6* resp,
                    grpc::Status (V5::*method)(const common::Context&, const Req5&, Resp5*)) {
    // Req5 and Resp5 are deduced from the method pointer alone. The compiler does not check that
    // they belong to Req6 and Resp6, so passing the wrong method can still compile; the list of
    // pairs in the layout test is what guards this.
    Req5 in;
    CopyByFieldNumber(req, &in);
    Resp5 out;
    // Calling through a pointer to a virtual member still selects the override of the actual
    // server, so naming the base class method is enough.
    grpc::Status st = ((*v5_).*method)(ctx, in, &out);
    // Copied whatever the status is, so a response filled before a failure is kept. It replaces
    // anything already in `resp`.
    CopyByFieldNumber(out, resp);
    return st;
  }

  // Keeps the wrapped server alive for as long as the adapter exists.
  std::shared_ptr<V5> v5_;
};

}  // namespace

::tfplugin6::Schema UpgradeSchema(const ::tfplugin5::Schema& in) {
  ::tfplugin5::Schema copy = in;
  // TakeSchema empties what it is given, so it works on the copy and the caller's const schema
  // stays as it was. The price is that both exist in memory for a while.
  return TakeSchema(&copy);
}

// The result owns a share of `v5`, so the caller may drop its own pointer. `v5` must not be null,
// although that shows only at the first call.
std::shared_ptr<tfprotov6::ProviderServer> UpgradeServer(std::shared_ptr<tfprotov5::ProviderServer> v5) {
  return std::make_shared<Adapter>(std::move(v5));
}

}  // namespace tfplugin::tf5to6
