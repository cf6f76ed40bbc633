#include "generated/pvapi/models_outputs.h"

namespace pvapi {

common::Result<std::string> OutputUnion::Discriminator() const {
  auto j = openapi::ParseJSON(raw_ ? *raw_ : std::string());
  if (!j.ok()) return j.error();
  if (j->is_null()) return std::string();
  if (!j->is_object()) return openapi::detail::TypeError(*j, "OutputUnion");
  auto it = j->find("type");
  if (it == j->end() || it->is_null()) return std::string();
  if (!it->is_string()) return openapi::detail::TypeError(*it, "string");
  return it->get<std::string>();
}

common::Result<OutputUnion::Value> OutputUnion::ValueByDiscriminator() const {
  auto kind = Discriminator();
  if (!kind.ok()) return kind.error();
  auto pick = [](auto r) -> common::Result<Value> {
    if (!r.ok()) return r.error();
    return Value(std::move(*r));
  };
  if (*kind == "ferrisk") return pick(AsOutputFerrisk());
  if (*kind == "remote_ferrisk") return pick(AsOutputRemoteFerrisk());
  if (*kind == "pipewick") return pick(AsOutputPipewick());
  if (*kind == "kafka") return pick(AsOutputKafka());
  return common::Error("unknown discriminator value: " + *kind);
}

}  // namespace pvapi
