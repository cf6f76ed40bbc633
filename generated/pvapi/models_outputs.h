#pragma once
// Output records of the four kinds in their three variants (as read, create body, update body),
// the shared TLS and shipper settings, the secret unions and the output unions.
#include <variant>

#include "generated/pvapi/models_common.h"

namespace pvapi {

// ----------------------------------------------------------------------------- shared settings

using OutputSslVerificationMode = std::string;
using NewOutputSslVerificationMode = std::string;
using UpdateOutputSslVerificationMode = std::string;

struct OutputSsl : openapi::Extensible<OutputSsl> {
  std::optional<std::string> Certificate;
  std::optional<Strings> CertificateAuthorities;
  std::optional<std::string> Key;
  std::optional<OutputSslVerificationMode> VerificationMode;
  using R = OutputSsl;
  PVAPI_RECORD;
};
// The TLS settings of create and update bodies.
struct NewOutputSsl {
  std::optional<std::string> Certificate;
  std::optional<Strings> CertificateAuthorities;
  std::optional<std::string> Key;
  std::optional<std::string> VerificationMode;
  using R = NewOutputSsl;
  PVAPI_RECORD;
};
using UpdateOutputSsl = NewOutputSsl;

// Every member but "disk_queue_enabled" of the record as read is written as null when not set.
struct OutputShipper : openapi::Extensible<OutputShipper> {
  std::optional<float> CompressionLevel;
  std::optional<bool> DiskQueueCompressionEnabled, DiskQueueEnabled, DiskQueueEncryptionEnabled;
  std::optional<float> DiskQueueMaxSize;
  std::optional<std::string> DiskQueuePath;
  std::optional<bool> Loadbalance;
  std::optional<float> MaxBatchBytes, MemQueueEvents, QueueFlushTimeout;
  using R = OutputShipper;
  PVAPI_RECORD;
};
// The shipper settings of create and update bodies: all ten members written, null when not set.
struct NewOutputShipper {
  std::optional<float> CompressionLevel;
  std::optional<bool> DiskQueueCompressionEnabled, DiskQueueEnabled, DiskQueueEncryptionEnabled;
  std::optional<float> DiskQueueMaxSize;
  std::optional<std::string> DiskQueuePath;
  std::optional<bool> Loadbalance;
  std::optional<float> MaxBatchBytes, MemQueueEvents, QueueFlushTimeout;
  using R = NewOutputShipper;
  PVAPI_RECORD;
};
using UpdateOutputShipper = NewOutputShipper;

// A reference to a stored secret, in create and update bodies.
struct SecretReference {
  std::string Id;
  PVAPI_RECORD;
};
// A reference to a stored secret as read.
template <class Tag>
struct KeptSecretReference : openapi::Extensible<KeptSecretReference<Tag>> {
  std::string Id;
  using R = KeptSecretReference;
  PVAPI_RECORD;  // built for each tag in the source file
};

// ----------------------------------------------------------------------------- search-engine output

using OutputFerriskPreset = std::string;
using NewOutputFerriskPreset = std::string;
using UpdateOutputFerriskPreset = std::string;
using OutputFerriskType = std::string;
using NewOutputFerriskType = std::string;
using UpdateOutputFerriskType = std::string;

struct OutputFerrisk : openapi::Extensible<OutputFerrisk> {
  std::optional<Strings> AllowEdit;
  std::optional<std::string> CaSha256, CaTrustedFingerprint, ConfigYaml;
  std::optional<Strings> Hosts;
  std::optional<std::string> Id;
  std::optional<bool> IsDefault, IsDefaultMonitoring, IsInternal, IsPreconfigured;
  std::string Name;
  std::optional<OutputFerriskPreset> Preset;
  std::optional<std::string> ProxyId;
  std::optional<OutputShipper> Shipper;
  std::optional<OutputSsl> Ssl;
  OutputFerriskType Type;
  using R = OutputFerrisk;
  PVAPI_RECORD;
};
struct NewOutputFerrisk {
  std::optional<Strings> AllowEdit;
  std::optional<std::string> CaSha256, CaTrustedFingerprint;
  std::optional<std::string> ConfigYaml;  // written as null when not set
  std::optional<Strings> Hosts;
  std::optional<std::string> Id;
  std::optional<bool> IsDefault, IsDefaultMonitoring, IsInternal, IsPreconfigured;
  std::string Name;
  std::optional<NewOutputFerriskPreset> Preset;
  std::optional<std::string> ProxyId;
  std::optional<NewOutputShipper> Shipper;
  std::optional<NewOutputSsl> Ssl;
  NewOutputFerriskType Type;
  using R = NewOutputFerrisk;
  PVAPI_RECORD;
};
struct UpdateOutputFerrisk {
  std::optional<Strings> AllowEdit;
  std::optional<std::string> CaSha256, CaTrustedFingerprint;
  std::optional<std::string> ConfigYaml;  // written as null when not set
  std::optional<Strings> Hosts;
  std::optional<bool> IsDefault, IsDefaultMonitoring, IsInternal, IsPreconfigured;
  std::optional<std::string> Name;
  std::optional<UpdateOutputFerriskPreset> Preset;
  std::optional<std::string> ProxyId;
  std::optional<UpdateOutputShipper> Shipper;
  std::optional<UpdateOutputSsl> Ssl;
  std::optional<UpdateOutputFerriskType> Type;
  using R = UpdateOutputFerrisk;
  PVAPI_RECORD;
};

// ----------------------------------------------------------------------------- Kafka output

using OutputKafkaAuthType = std::string;
using NewOutputKafkaAuthType = std::string;
using UpdateOutputKafkaAuthType = std::string;
using OutputKafkaCompression = std::string;
using NewOutputKafkaCompression = std::string;
using UpdateOutputKafkaCompression = std::string;
using OutputKafkaPartition = std::string;
using NewOutputKafkaPartition = std::string;
using UpdateOutputKafkaPartition = std::string;
using OutputKafkaRequiredAcks = int64_t;
using NewOutputKafkaRequiredAcks = int64_t;
using UpdateOutputKafkaRequiredAcks = int64_t;
using OutputKafkaSaslMechanism = std::string;
using NewOutputKafkaSaslMechanism = std::string;
using UpdateOutputKafkaSaslMechanism = std::string;
using OutputKafkaType = std::string;
using NewOutputKafkaType = std::string;
using UpdateOutputKafkaType = std::string;

struct OutputKafkaSecretsPassword0Tag {};
struct OutputKafkaSecretsSslKey0Tag {};
using OutputKafkaSecretsPassword0 = KeptSecretReference<OutputKafkaSecretsPassword0Tag>;
using OutputKafkaSecretsSslKey0 = KeptSecretReference<OutputKafkaSecretsSslKey0Tag>;
using NewOutputKafkaSecretsPassword0 = SecretReference;
using NewOutputKafkaSecretsSslKey0 = SecretReference;
using UpdateOutputKafkaSecretsPassword0 = SecretReference;
using UpdateOutputKafkaSecretsSslKey0 = SecretReference;
PVAPI_SECRET_UNION(OutputKafka_Secrets_Password, OutputKafkaSecretsPassword, OutputKafkaSecretsPassword0);
PVAPI_SECRET_UNION(OutputKafka_Secrets_Ssl_Key, OutputKafkaSecretsSslKey, OutputKafkaSecretsSslKey0);
PVAPI_SECRET_UNION(NewOutputKafka_Secrets_Password, NewOutputKafkaSecretsPassword, NewOutputKafkaSecretsPassword0);
PVAPI_SECRET_UNION(NewOutputKafka_Secrets_Ssl_Key, NewOutputKafkaSecretsSslKey, NewOutputKafkaSecretsSslKey0);
PVAPI_SECRET_UNION(UpdateOutputKafka_Secrets_Password, UpdateOutputKafkaSecretsPassword, UpdateOutputKafkaSecretsPassword0);
PVAPI_SECRET_UNION(UpdateOutputKafka_Secrets_Ssl_Key, UpdateOutputKafkaSecretsSslKey, UpdateOutputKafkaSecretsSslKey0);

// The nested records of a Kafka output: kept-keys records as read (Kept = true), plain records in
// create and update bodies.
template <bool K>
using KafkaBase = std::conditional_t<K, AnyMap, std::monostate>;

template <class D, bool K>
auto KafkaTable(const char* name) {
  if constexpr (K) return Kept<D>(name);
  else return Plain<D>(name);
}

#define PVAPI_KAFKA_NESTED(Name, Members, Table)                                             \
  template <bool K>                                                                          \
  struct Name##T : std::conditional_t<K, openapi::Extensible<Name##T<K>>, std::monostate> { \
    Members;                                                                                 \
    using R = Name##T;                                                                       \
    PVAPI_TABLE(KafkaTable<R, K>(#Name) Table)                                               \
  }

PVAPI_KAFKA_NESTED(OutputKafka_Hash, std::optional<std::string> Hash; std::optional<bool> Random,
                   .Opt(&R::Hash, "hash").Opt(&R::Random, "random"));
PVAPI_KAFKA_NESTED(OutputKafka_Headers_Item, std::string Key; std::string Value,
                   .Req(&R::Key, "key").Req(&R::Value, "value"));
PVAPI_KAFKA_NESTED(OutputKafka_Random, std::optional<float> GroupEvents, .Opt(&R::GroupEvents, "group_events"));
PVAPI_KAFKA_NESTED(OutputKafka_Sasl, std::optional<std::string> Mechanism, .Opt(&R::Mechanism, "mechanism"));
#undef PVAPI_KAFKA_NESTED

template <bool K, class KeyUnion>
struct KafkaSecretsSsl : std::conditional_t<K, openapi::Extensible<KafkaSecretsSsl<K, KeyUnion>>, std::monostate> {
  KeyUnion Key;
  using R = KafkaSecretsSsl;
  PVAPI_TABLE(KafkaTable<R, K>("OutputKafka_Secrets_Ssl").Req(&R::Key, "key"))
};
template <bool K, class PasswordUnion, class KeyUnion>
struct KafkaSecrets : std::conditional_t<K, openapi::Extensible<KafkaSecrets<K, PasswordUnion, KeyUnion>>, std::monostate> {
  std::optional<PasswordUnion> Password;
  std::optional<KafkaSecretsSsl<K, KeyUnion>> Ssl;
  using R = KafkaSecrets;
  PVAPI_TABLE(KafkaTable<R, K>("OutputKafka_Secrets").Opt(&R::Password, "password").Opt(&R::Ssl, "ssl"))
};

using OutputKafka_Hash = OutputKafka_HashT<true>;
using OutputKafka_Headers_Item = OutputKafka_Headers_ItemT<true>;
using OutputKafka_Random = OutputKafka_RandomT<true>;
using OutputKafka_RoundRobin = OutputKafka_RandomT<true>;
using OutputKafka_Sasl = OutputKafka_SaslT<true>;
using OutputKafka_Secrets_Ssl = KafkaSecretsSsl<true, OutputKafka_Secrets_Ssl_Key>;
using OutputKafka_Secrets = KafkaSecrets<true, OutputKafka_Secrets_Password, OutputKafka_Secrets_Ssl_Key>;

// The Kafka output in its three variants. `Read` is the record as read; `Update` the update body.
enum class Variant { Read, New, Update };
template <Variant V>
struct KafkaTypes;
template <>
struct KafkaTypes<Variant::Read> {
  using Secrets = OutputKafka_Secrets;
  using Shipper = OutputShipper;
  using Ssl = OutputSsl;
};
template <>
struct KafkaTypes<Variant::New> {
  using Secrets = KafkaSecrets<false, NewOutputKafka_Secrets_Password, NewOutputKafka_Secrets_Ssl_Key>;
  using Shipper = NewOutputShipper;
  using Ssl = NewOutputSsl;
};
template <>
struct KafkaTypes<Variant::Update> {
  using Secrets = KafkaSecrets<false, UpdateOutputKafka_Secrets_Password, UpdateOutputKafka_Secrets_Ssl_Key>;
  using Shipper = UpdateOutputShipper;
  using Ssl = UpdateOutputSsl;
};

template <Variant V>
struct OutputKafkaT : std::conditional_t<V == Variant::Read, openapi::Extensible<OutputKafkaT<V>>, std::monostate> {
  static constexpr bool K = V == Variant::Read;
  // Members the update body writes only when set, and those the bodies write as null.
  template <class T>
  using Loose = std::conditional_t<V == Variant::Update, std::optional<T>, T>;
  std::optional<Strings> AllowEdit;
  Loose<std::string> AuthType;
  std::optional<float> BrokerTimeout;
  std::optional<std::string> CaSha256, CaTrustedFingerprint, ClientId, Compression;
  nlohmann::json CompressionLevel;
  std::optional<std::string> ConfigYaml;
  nlohmann::json ConnectionType;
  std::optional<OutputKafka_HashT<K>> Hash;
  std::optional<std::vector<OutputKafka_Headers_ItemT<K>>> Headers;
  std::optional<Strings> Hosts;
  std::conditional_t<V == Variant::Update, openapi::NoField, std::optional<std::string>> Id;
  std::optional<bool> IsDefault, IsDefaultMonitoring, IsInternal, IsPreconfigured;
  std::optional<std::string> Key;
  std::string Name;
  std::optional<std::string> Partition;
  nlohmann::json Password;
  std::optional<std::string> ProxyId;
  std::optional<OutputKafka_RandomT<K>> Random;
  std::optional<int64_t> RequiredAcks;
  std::optional<OutputKafka_RandomT<K>> RoundRobin;
  std::optional<OutputKafka_SaslT<K>> Sasl;
  std::optional<typename KafkaTypes<V>::Secrets> Secrets;
  std::optional<typename KafkaTypes<V>::Shipper> Shipper;
  std::optional<typename KafkaTypes<V>::Ssl> Ssl;
  std::optional<float> Timeout;
  std::optional<std::string> Topic;
  Loose<std::string> Type;
  nlohmann::json Username;
  std::optional<std::string> Version;
  using R = OutputKafkaT;
  static openapi::RecordDesc Table();
  PVAPI_RECORD;
};
using OutputKafka = OutputKafkaT<Variant::Read>;
using NewOutputKafka = OutputKafkaT<Variant::New>;
using UpdateOutputKafka = OutputKafkaT<Variant::Update>;

// ----------------------------------------------------------------------------- Pipewick and remote outputs

using OutputPipewickType = std::string;
using NewOutputPipewickType = std::string;
using UpdateOutputPipewickType = std::string;
using OutputRemoteFerriskType = std::string;
using NewOutputRemoteFerriskType = std::string;
using UpdateOutputRemoteFerriskType = std::string;
using OutputRemoteFerriskPreset = std::string;
using NewOutputRemoteFerriskPreset = std::string;
using UpdateOutputRemoteFerriskPreset = std::string;

struct OutputPipewickSecretsSslKey0Tag {};
struct OutputRemoteFerriskSecretsServiceToken0Tag {};
using OutputPipewickSecretsSslKey0 = KeptSecretReference<OutputPipewickSecretsSslKey0Tag>;
using OutputRemoteFerriskSecretsServiceToken0 = KeptSecretReference<OutputRemoteFerriskSecretsServiceToken0Tag>;
using NewOutputPipewickSecretsSslKey0 = SecretReference;
using UpdateOutputPipewickSecretsSslKey0 = SecretReference;
using NewOutputRemoteFerriskSecretsServiceToken0 = SecretReference;
using UpdateOutputRemoteFerriskSecretsServiceToken0 = SecretReference;
PVAPI_SECRET_UNION(OutputPipewick_Secrets_Ssl_Key, OutputPipewickSecretsSslKey, OutputPipewickSecretsSslKey0);
PVAPI_SECRET_UNION(NewOutputPipewick_Secrets_Ssl_Key, NewOutputPipewickSecretsSslKey, NewOutputPipewickSecretsSslKey0);
PVAPI_SECRET_UNION(UpdateOutputPipewick_Secrets_Ssl_Key, UpdateOutputPipewickSecretsSslKey, UpdateOutputPipewickSecretsSslKey0);
PVAPI_SECRET_UNION(OutputRemoteFerrisk_Secrets_ServiceToken, OutputRemoteFerriskSecretsServiceToken,
                   OutputRemoteFerriskSecretsServiceToken0);
PVAPI_SECRET_UNION(NewOutputRemoteFerrisk_Secrets_ServiceToken, NewOutputRemoteFerriskSecretsServiceToken,
                   NewOutputRemoteFerriskSecretsServiceToken0);
PVAPI_SECRET_UNION(UpdateOutputRemoteFerrisk_Secrets_ServiceToken, UpdateOutputRemoteFerriskSecretsServiceToken,
                   UpdateOutputRemoteFerriskSecretsServiceToken0);

template <bool K, class KeyUnion>
struct PipewickSecretsSsl : std::conditional_t<K, openapi::Extensible<PipewickSecretsSsl<K, KeyUnion>>, std::monostate> {
  std::optional<KeyUnion> Key;
  using R = PipewickSecretsSsl;
  PVAPI_TABLE(KafkaTable<R, K>("OutputPipewick_Secrets_Ssl").Opt(&R::Key, "key"))
};
template <bool K, class KeyUnion>
struct PipewickSecrets : std::conditional_t<K, openapi::Extensible<PipewickSecrets<K, KeyUnion>>, std::monostate> {
  std::optional<PipewickSecretsSsl<K, KeyUnion>> Ssl;
  using R = PipewickSecrets;
  PVAPI_TABLE(KafkaTable<R, K>("OutputPipewick_Secrets").Opt(&R::Ssl, "ssl"))
};
template <bool K, class TokenUnion>
struct RemoteFerriskSecrets : std::conditional_t<K, openapi::Extensible<RemoteFerriskSecrets<K, TokenUnion>>, std::monostate> {
  std::optional<TokenUnion> ServiceToken;
  using R = RemoteFerriskSecrets;
  PVAPI_TABLE(KafkaTable<R, K>("OutputRemoteFerrisk_Secrets").Opt(&R::ServiceToken, "service_token"))
};
using OutputPipewick_Secrets_Ssl = PipewickSecretsSsl<true, OutputPipewick_Secrets_Ssl_Key>;
using OutputPipewick_Secrets = PipewickSecrets<true, OutputPipewick_Secrets_Ssl_Key>;
using OutputRemoteFerrisk_Secrets = RemoteFerriskSecrets<true, OutputRemoteFerrisk_Secrets_ServiceToken>;

template <Variant V>
struct PipewickTypes;
template <>
struct PipewickTypes<Variant::Read> {
  using Secrets = OutputPipewick_Secrets;
  using RemoteSecrets = OutputRemoteFerrisk_Secrets;
  using Shipper = OutputShipper;
  using Ssl = OutputSsl;
};
template <>
struct PipewickTypes<Variant::New> {
  using Secrets = PipewickSecrets<false, NewOutputPipewick_Secrets_Ssl_Key>;
  using RemoteSecrets = RemoteFerriskSecrets<false, NewOutputRemoteFerrisk_Secrets_ServiceToken>;
  using Shipper = NewOutputShipper;
  using Ssl = NewOutputSsl;
};
template <>
struct PipewickTypes<Variant::Update> {
  using Secrets = PipewickSecrets<false, UpdateOutputPipewick_Secrets_Ssl_Key>;
  using RemoteSecrets = RemoteFerriskSecrets<false, UpdateOutputRemoteFerrisk_Secrets_ServiceToken>;
  using Shipper = UpdateOutputShipper;
  using Ssl = UpdateOutputSsl;
};

// The Pipewick output (Remote = false) and the remote search-engine output (Remote = true), which
// adds a preset and a service token.
template <Variant V, bool Remote>
struct PipewickOutputT
    : std::conditional_t<V == Variant::Read, openapi::Extensible<PipewickOutputT<V, Remote>>, std::monostate> {
  template <class T>
  using Loose = std::conditional_t<V == Variant::Update, std::optional<T>, T>;
  template <class T>
  using RemoteOnly = std::conditional_t<Remote, T, openapi::NoField>;
  std::optional<Strings> AllowEdit;
  std::optional<std::string> CaSha256, CaTrustedFingerprint, ConfigYaml;
  std::optional<Strings> Hosts;
  std::conditional_t<V == Variant::Update, openapi::NoField, std::optional<std::string>> Id;
  std::optional<bool> IsDefault, IsDefaultMonitoring, IsInternal, IsPreconfigured;
  Loose<std::string> Name;
  RemoteOnly<std::optional<std::string>> Preset;
  std::optional<std::string> ProxyId;
  std::optional<std::conditional_t<Remote, typename PipewickTypes<V>::RemoteSecrets, typename PipewickTypes<V>::Secrets>> Secrets;
  RemoteOnly<std::optional<std::string>> ServiceToken;
  std::optional<typename PipewickTypes<V>::Shipper> Shipper;
  std::optional<typename PipewickTypes<V>::Ssl> Ssl;
  Loose<std::string> Type;
  using R = PipewickOutputT;
  static openapi::RecordDesc Table();
  PVAPI_RECORD;
};
using OutputPipewick = PipewickOutputT<Variant::Read, false>;
using NewOutputPipewick = PipewickOutputT<Variant::New, false>;
using UpdateOutputPipewick = PipewickOutputT<Variant::Update, false>;
using OutputRemoteFerrisk = PipewickOutputT<Variant::Read, true>;
using NewOutputRemoteFerrisk = PipewickOutputT<Variant::New, true>;
using UpdateOutputRemoteFerrisk = PipewickOutputT<Variant::Update, true>;

// ----------------------------------------------------------------------------- output unions

#define PVAPI_UNION_MEMBER(T)                              \
  common::Result<T> As##T() const { return As<T>(); }      \
  common::Status From##T(T v) { return From(Typed(v)); }   \
  common::Status Merge##T(T v) { return Merge(Typed(v)); }

struct NewOutputUnion : openapi::RawUnion {
  template <class T>
  static const T& Typed(const T& v) { return v; }
  PVAPI_UNION_MEMBER(NewOutputFerrisk)
  PVAPI_UNION_MEMBER(NewOutputRemoteFerrisk)
  PVAPI_UNION_MEMBER(NewOutputPipewick)
  PVAPI_UNION_MEMBER(NewOutputKafka)
};
struct UpdateOutputUnion : openapi::RawUnion {
  template <class T>
  static const T& Typed(const T& v) { return v; }
  PVAPI_UNION_MEMBER(UpdateOutputFerrisk)
  PVAPI_UNION_MEMBER(UpdateOutputRemoteFerrisk)
  PVAPI_UNION_MEMBER(UpdateOutputPipewick)
  PVAPI_UNION_MEMBER(UpdateOutputKafka)
};
// An output as read; `From` and `Merge` set the member's "type" to its kind.
struct OutputUnion : openapi::RawUnion {
  static OutputFerrisk& Typed(OutputFerrisk& v) { return v.Type = "ferrisk", v; }
  static OutputRemoteFerrisk& Typed(OutputRemoteFerrisk& v) { return v.Type = "remote_ferrisk", v; }
  static OutputPipewick& Typed(OutputPipewick& v) { return v.Type = "pipewick", v; }
  static OutputKafka& Typed(OutputKafka& v) { return v.Type = "kafka", v; }
  PVAPI_UNION_MEMBER(OutputFerrisk)
  PVAPI_UNION_MEMBER(OutputRemoteFerrisk)
  PVAPI_UNION_MEMBER(OutputPipewick)
  PVAPI_UNION_MEMBER(OutputKafka)

  // The output's kind: the string under "type" ("" when there is none).
  common::Result<std::string> Discriminator() const;
  // The output as the record its kind names.
  using Value = std::variant<OutputFerrisk, OutputRemoteFerrisk, OutputPipewick, OutputKafka>;
  common::Result<Value> ValueByDiscriminator() const;
};
#undef PVAPI_UNION_MEMBER

}  // namespace pvapi
