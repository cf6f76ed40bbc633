#pragma once
// Certificates for the plugin's automatic mutual TLS: a fresh self-signed pair per process.
#include <string>
#include <string_view>

#include "libs/common/result.h"

namespace tfplugin::server {

struct Certificate {
  std::string cert_pem;
  std::string key_pem;
  std::string cert_der;
};

// An ECDSA P-256 key and a self-signed certificate for "localhost" (CN and DNS name), usable for
// server and client authentication, marked as a CA, valid from 30 seconds ago for one year.
common::Result<Certificate> GenerateCertificate();

// Standard base64 without "=" padding, as the handshake line carries the certificate.
std::string Base64NoPad(std::string_view data);
// Decodes standard base64 with or without padding.
common::Result<std::string> Base64Decode(std::string_view text);

// PEM text of a DER certificate.
common::Result<std::string> DerToPem(std::string_view der);
// Checks that `pem` holds at least one well-formed certificate.
common::Status CheckPemCertificates(std::string_view pem);

}  // namespace tfplugin::server
