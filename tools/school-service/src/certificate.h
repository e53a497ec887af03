// The service's own TLS certificate. It is self-signed and marked as a CA so
// the app and tests can trust exactly this file and nothing else.
#pragma once

#include <filesystem>

namespace school {

struct CertificateFiles {
  std::filesystem::path cert;  // PEM, <dir>/cert.pem
  std::filesystem::path key;   // PEM, <dir>/key.pem, mode 0600
};

// Returns the certificate and key in `dir`, making a new pair (EC P-256, valid
// ten years, for 127.0.0.1 and localhost) unless both files are already there.
// Throws std::runtime_error on failure.
CertificateFiles EnsureCertificate(const std::filesystem::path& dir);

}  // namespace school
