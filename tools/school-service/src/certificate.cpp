/*
 * Makes and keeps the self-signed TLS certificate and private key for the service.
 * EnsureCertificate hands back an existing pair untouched; otherwise it generates a key, has
 * MakeCertificate build and sign a certificate around it, and writes both through temporary files
 * that are renamed into place. OpenSSL objects and open files sit in smart pointers, so the
 * exceptions thrown on failure release them on the way out.
 */
#include "certificate.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace school {
namespace {

namespace fs = std::filesystem;

// Turns an OpenSSL free function into a stateless deleter type, so the pointers below cost no more
// than raw ones.
template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

constexpr long kValidDays = 3650;

// Turns a failed OpenSSL result into an exception that names the step. OpenSSL calls differ in
// what they return on success, so each caller does its own comparison.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate: ") + what + " failed");
}

// Builds the extension from OpenSSL's text syntax. The certificate is passed as both issuer and
// subject because it signs itself; the key identifier extensions read their data from that
// context.
void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  Require(ext != nullptr, value);
  // X509_add_ext stores a copy, so ext still frees its own object. Position -1 appends.
  Require(X509_add_ext(cert, ext.get(), -1) == 1, "adding an extension");
}

// The order of steps matters: the subject must be complete before it is copied as issuer, the
// public key must be set before its identifier is hashed, and signing comes last because it covers
// everything else.
CertPtr MakeCertificate(EVP_PKEY* key) {
  CertPtr cert(X509_new());
  Require(cert != nullptr, "X509_new");
  Require(X509_set_version(cert.get(), X509_VERSION_3) == 1, "setting the version");

  unsigned char serial_bytes[16];
  Require(RAND_bytes(serial_bytes, sizeof serial_bytes) == 1, "random serial");
  serial_bytes[0] &= 0x7f;  // serials are positive
  BnPtr serial(BN_bin2bn(serial_bytes, sizeof serial_bytes, nullptr));
  Require(serial && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())),
          "setting the serial");

  // A minute of slack for clocks that lag behind this one.
  Require(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) != nullptr, "notBefore");
  Require(X509_time_adj_ex(X509_getm_notAfter(cert.get()), kValidDays, 0, nullptr) != nullptr,
          "notAfter");

  // This points into the certificate, so entries added to it need no separate store step and it
  // must not be freed here.
  X509_NAME* name = X509_get_subject_name(cert.get());
  Require(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>("Lumira 2"), -1, -1,
                                     0) == 1,
          "subject O");
  Require(X509_NAME_add_entry_by_txt(
              name, "CN", MBSTRING_UTF8,
              reinterpret_cast<const unsigned char*>("Lumira 2 school service (development)"), -1,
              -1, 0) == 1,
          "subject CN");
  Require(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
  Require(X509_set_pubkey(cert.get(), key) == 1, "public key");

  AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  AddExtension(cert.get(), NID_subject_key_identifier, "hash");
  // Copies the subject key identifier of the issuer, which is this same certificate, so it must
  // follow the line that adds that identifier.
  AddExtension(cert.get(), NID_authority_key_identifier, "keyid:always");

  // X509_sign returns the signature length, not 1, hence the comparison with zero.
  Require(X509_sign(cert.get(), key, EVP_sha256()) > 0, "signing");
  return cert;
}

// Opens `path` for writing, created fresh with `mode` so a key is never readable
// by others, not even for a moment.
FilePtr CreateFile(const fs::path& path, mode_t mode) {
  ::unlink(path.c_str());
  // With O_EXCL the call succeeds only if it creates the file, and the mode counts only on
  // creation. That is why a leftover from an earlier run is unlinked first.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
  }
  FilePtr file(::fdopen(fd, "w"));
  // When fdopen fails nothing owns the descriptor yet, so it is closed by hand.
  if (!file) {
    ::close(fd);
    throw std::runtime_error("cannot open " + path.string());
  }
  return file;
}

// Pushes the data to disk before the caller renames the file, so the final name does not appear
// ahead of its contents. The file is closed even when flushing failed, and release() keeps the
// smart pointer from closing it a second time.
void Finish(FilePtr file, const fs::path& path) {
  bool ok = std::fflush(file.get()) == 0 && ::fsync(::fileno(file.get())) == 0;
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

CertificateFiles EnsureCertificate(const fs::path& dir) {
  CertificateFiles files{dir / "cert.pem", dir / "key.pem"};
  // One file alone is no use, so if either is missing a new pair replaces both.
  if (fs::exists(files.cert) && fs::exists(files.key)) return files;

  KeyPtr key(EVP_EC_gen("P-256"));
  Require(key != nullptr, "generating the key");
  CertPtr cert = MakeCertificate(key.get());

  // Written beside and renamed into place, key first, so an interrupted run
  // never leaves a certificate without its key.
  fs::path key_tmp = dir / "key.pem.tmp";
  fs::path cert_tmp = dir / "cert.pem.tmp";
  FilePtr key_file = CreateFile(key_tmp, 0600);
  Require(
      PEM_write_PrivateKey(key_file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
      "writing the key");
  Finish(std::move(key_file), key_tmp);
  FilePtr cert_file = CreateFile(cert_tmp, 0644);
  Require(PEM_write_X509(cert_file.get(), cert.get()) == 1, "writing the certificate");
  Finish(std::move(cert_file), cert_tmp);

  fs::rename(key_tmp, files.key);
  fs::rename(cert_tmp, files.cert);
  return files;
}

}  // namespace school
