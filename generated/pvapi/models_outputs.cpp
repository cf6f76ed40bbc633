#include "generated/pvapi/models_outputs.h"

// The tables of the output records, in each variant and for each secret reference.

namespace pvapi {

PVAPI_DESCRIBE(OutputSsl, Kept<R>("OutputSsl")
                              .Opt(&R::Certificate, "certificate")
                              .Opt(&R::CertificateAuthorities, "certificate_authorities")
                              .Opt(&R::Key, "key")
                              .Opt(&R::VerificationMode, "verification_mode"))
PVAPI_DESCRIBE(NewOutputSsl, Plain<R>("NewOutputSsl")
                                 .Opt(&R::Certificate, "certificate")
                                 .Opt(&R::CertificateAuthorities, "certificate_authorities")
                                 .Opt(&R::Key, "key")
                                 .Opt(&R::VerificationMode, "verification_mode"))
PVAPI_DESCRIBE(OutputShipper, Kept<R>("OutputShipper")
                                  .Req(&R::CompressionLevel, "compression_level")
                                  .Req(&R::DiskQueueCompressionEnabled, "disk_queue_compression_enabled")
                                  .Opt(&R::DiskQueueEnabled, "disk_queue_enabled")
                                  .Req(&R::DiskQueueEncryptionEnabled, "disk_queue_encryption_enabled")
                                  .Req(&R::DiskQueueMaxSize, "disk_queue_max_size")
                                  .Req(&R::DiskQueuePath, "disk_queue_path")
                                  .Req(&R::Loadbalance, "loadbalance")
                                  .Req(&R::MaxBatchBytes, "max_batch_bytes")
                                  .Req(&R::MemQueueEvents, "mem_queue_events")
                                  .Req(&R::QueueFlushTimeout, "queue_flush_timeout"))
PVAPI_DESCRIBE(NewOutputShipper, Plain<R>("NewOutputShipper")
                                     .Req(&R::CompressionLevel, "compression_level")
                                     .Req(&R::DiskQueueCompressionEnabled, "disk_queue_compression_enabled")
                                     .Req(&R::DiskQueueEnabled, "disk_queue_enabled")
                                     .Req(&R::DiskQueueEncryptionEnabled, "disk_queue_encryption_enabled")
                                     .Req(&R::DiskQueueMaxSize, "disk_queue_max_size")
                                     .Req(&R::DiskQueuePath, "disk_queue_path")
                                     .Req(&R::Loadbalance, "loadbalance")
                                     .Req(&R::MaxBatchBytes, "max_batch_bytes")
                                     .Req(&R::MemQueueEvents, "mem_queue_events")
                                     .Req(&R::QueueFlushTimeout, "queue_flush_timeout"))
PVAPI_DESCRIBE(SecretReference, Plain<SecretReference>("SecretReference").Req(&SecretReference::Id, "id"))
PVAPI_DESCRIBE(OutputFerrisk, Kept<R>("OutputFerrisk")
                                  .Opt(&R::AllowEdit, "allow_edit")
                                  .Opt(&R::CaSha256, "ca_sha256")
                                  .Opt(&R::CaTrustedFingerprint, "ca_trusted_fingerprint")
                                  .Opt(&R::ConfigYaml, "config_yaml")
                                  .Req(&R::Hosts, "hosts")
                                  .Opt(&R::Id, "id")
                                  .Opt(&R::IsDefault, "is_default")
                                  .Opt(&R::IsDefaultMonitoring, "is_default_monitoring")
                                  .Opt(&R::IsInternal, "is_internal")
                                  .Opt(&R::IsPreconfigured, "is_preconfigured")
                                  .Req(&R::Name, "name")
                                  .Opt(&R::Preset, "preset")
                                  .Opt(&R::ProxyId, "proxy_id")
                                  .Opt(&R::Shipper, "shipper")
                                  .Opt(&R::Ssl, "ssl")
                                  .Req(&R::Type, "type"))
PVAPI_DESCRIBE(NewOutputFerrisk, Plain<R>("NewOutputFerrisk")
                                     .Opt(&R::AllowEdit, "allow_edit")
                                     .Opt(&R::CaSha256, "ca_sha256")
                                     .Opt(&R::CaTrustedFingerprint, "ca_trusted_fingerprint")
                                     .Req(&R::ConfigYaml, "config_yaml")
                                     .Req(&R::Hosts, "hosts")
                                     .Opt(&R::Id, "id")
                                     .Opt(&R::IsDefault, "is_default")
                                     .Opt(&R::IsDefaultMonitoring, "is_default_monitoring")
                                     .Opt(&R::IsInternal, "is_internal")
                                     .Opt(&R::IsPreconfigured, "is_preconfigured")
                                     .Req(&R::Name, "name")
                                     .Opt(&R::Preset, "preset")
                                     .Opt(&R::ProxyId, "proxy_id")
                                     .Opt(&R::Shipper, "shipper")
                                     .Opt(&R::Ssl, "ssl")
                                     .Req(&R::Type, "type"))
PVAPI_DESCRIBE(UpdateOutputFerrisk, Plain<R>("UpdateOutputFerrisk")
                                        .Opt(&R::AllowEdit, "allow_edit")
                                        .Opt(&R::CaSha256, "ca_sha256")
                                        .Opt(&R::CaTrustedFingerprint, "ca_trusted_fingerprint")
                                        .Req(&R::ConfigYaml, "config_yaml")
                                        .Opt(&R::Hosts, "hosts")
                                        .Opt(&R::IsDefault, "is_default")
                                        .Opt(&R::IsDefaultMonitoring, "is_default_monitoring")
                                        .Opt(&R::IsInternal, "is_internal")
                                        .Opt(&R::IsPreconfigured, "is_preconfigured")
                                        .Opt(&R::Name, "name")
                                        .Opt(&R::Preset, "preset")
                                        .Opt(&R::ProxyId, "proxy_id")
                                        .Opt(&R::Shipper, "shipper")
                                        .Opt(&R::Ssl, "ssl")
                                        .Opt(&R::Type, "type"))

template <class Tag>
PVAPI_DESCRIBE(KeptSecretReference<Tag>, Kept<R>("SecretReference").Req(&R::Id, "id"))
template const openapi::RecordDesc& OutputKafkaSecretsPassword0::Describe();
template const openapi::RecordDesc& OutputKafkaSecretsSslKey0::Describe();
template const openapi::RecordDesc& OutputPipewickSecretsSslKey0::Describe();
template const openapi::RecordDesc& OutputRemoteFerriskSecretsServiceToken0::Describe();

template <Variant V>
openapi::RecordDesc OutputKafkaT<V>::Table() {
  auto t = KafkaTable<R, K>(V == Variant::Read  ? "OutputKafka"
                            : V == Variant::New ? "NewOutputKafka"
                                                : "UpdateOutputKafka");
  const bool body = V != Variant::Read;
  t.Opt(&R::AllowEdit, "allow_edit").Auto(&R::AuthType, "auth_type").Opt(&R::BrokerTimeout, "broker_timeout");
  t.Opt(&R::CaSha256, "ca_sha256").Opt(&R::CaTrustedFingerprint, "ca_trusted_fingerprint");
  t.Opt(&R::ClientId, "client_id").Opt(&R::Compression, "compression").Req(&R::CompressionLevel, "compression_level");
  if (body)
    t.Req(&R::ConfigYaml, "config_yaml");
  else
    t.Opt(&R::ConfigYaml, "config_yaml");
  t.Req(&R::ConnectionType, "connection_type").Opt(&R::Hash, "hash").Opt(&R::Headers, "headers");
  if (V == Variant::Update)
    t.Opt(&R::Hosts, "hosts");
  else
    t.Req(&R::Hosts, "hosts");
  t.Auto(&R::Id, "id");
  t.Opt(&R::IsDefault, "is_default").Opt(&R::IsDefaultMonitoring, "is_default_monitoring");
  t.Opt(&R::IsInternal, "is_internal").Opt(&R::IsPreconfigured, "is_preconfigured").Opt(&R::Key, "key");
  t.Req(&R::Name, "name").Opt(&R::Partition, "partition").Req(&R::Password, "password").Opt(&R::ProxyId, "proxy_id");
  t.Opt(&R::Random, "random").Opt(&R::RequiredAcks, "required_acks").Opt(&R::RoundRobin, "round_robin");
  if (body)
    t.Req(&R::Sasl, "sasl");
  else
    t.Opt(&R::Sasl, "sasl");
  t.Opt(&R::Secrets, "secrets").Opt(&R::Shipper, "shipper").Opt(&R::Ssl, "ssl").Opt(&R::Timeout, "timeout");
  t.Opt(&R::Topic, "topic").Auto(&R::Type, "type").Req(&R::Username, "username").Opt(&R::Version, "version");
  return t.Build();
}

template <Variant V>
const openapi::RecordDesc& OutputKafkaT<V>::Describe() {
  static const openapi::RecordDesc d = Table();
  return d;
}
template const openapi::RecordDesc& OutputKafka::Describe();
template const openapi::RecordDesc& NewOutputKafka::Describe();
template const openapi::RecordDesc& UpdateOutputKafka::Describe();

template <Variant V, bool Remote>
openapi::RecordDesc PipewickOutputT<V, Remote>::Table() {
  const char* names[2][3] = {{"OutputPipewick", "NewOutputPipewick", "UpdateOutputPipewick"},
                             {"OutputRemoteFerrisk", "NewOutputRemoteFerrisk", "UpdateOutputRemoteFerrisk"}};
  auto t = KafkaTable<R, V == Variant::Read>(names[Remote][static_cast<int>(V)]);
  const bool body = V != Variant::Read;
  t.Opt(&R::AllowEdit, "allow_edit")
      .Opt(&R::CaSha256, "ca_sha256")
      .Opt(&R::CaTrustedFingerprint, "ca_trusted_fingerprint");
  if (body)
    t.Req(&R::ConfigYaml, "config_yaml");
  else
    t.Opt(&R::ConfigYaml, "config_yaml");
  if (V == Variant::Update)
    t.Opt(&R::Hosts, "hosts");
  else
    t.Req(&R::Hosts, "hosts");
  t.Auto(&R::Id, "id").Opt(&R::IsDefault, "is_default").Opt(&R::IsDefaultMonitoring, "is_default_monitoring");
  t.Opt(&R::IsInternal, "is_internal").Opt(&R::IsPreconfigured, "is_preconfigured").Auto(&R::Name, "name");
  t.Auto(&R::Preset, "preset").Opt(&R::ProxyId, "proxy_id").Opt(&R::Secrets, "secrets");
  if constexpr (Remote) {
    if (body)
      t.Req(&R::ServiceToken, "service_token");
    else
      t.Opt(&R::ServiceToken, "service_token");
  }
  t.Opt(&R::Shipper, "shipper").Opt(&R::Ssl, "ssl").Auto(&R::Type, "type");
  return t.Build();
}

template <Variant V, bool Remote>
const openapi::RecordDesc& PipewickOutputT<V, Remote>::Describe() {
  static const openapi::RecordDesc d = Table();
  return d;
}
template const openapi::RecordDesc& OutputPipewick::Describe();
template const openapi::RecordDesc& NewOutputPipewick::Describe();
template const openapi::RecordDesc& UpdateOutputPipewick::Describe();
template const openapi::RecordDesc& OutputRemoteFerrisk::Describe();
template const openapi::RecordDesc& NewOutputRemoteFerrisk::Describe();
template const openapi::RecordDesc& UpdateOutputRemoteFerrisk::Describe();

}  // namespace pvapi
