/*
 * Checks the certificate and key that EnsureCertificate leaves in a directory, using OpenSSL to
 * read them back. One test looks at a new pair: file mode, matching key, accepted hosts, trust and
 * lifetime. The other calls EnsureCertificate again on the same directory, first with both files
 * present and then with the key gone, and compares the file contents.
 */
#include "certificate.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "temp_dir.h"

namespace school {
namespace {

// These deleters let a failed ASSERT leave a test early without leaking the OpenSSL objects.
struct X509Free {
  void operator()(X509* p) const { X509_free(p); }
};
struct KeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using Cert = std::unique_ptr<X509, X509Free>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// Returns null both when the file cannot be opened and when it holds no readable certificate, so
// callers assert before use.
Cert LoadCert(const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return nullptr;
  Cert cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
  std::fclose(f);
  return cert;
}

Key LoadKey(const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return nullptr;
  Key key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
  std::fclose(f);
  return key;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether `cert` verifies as a TLS server certificate when it alone is trusted.
bool VerifiesAgainstItself(X509* cert) {
  X509_STORE* store = X509_STORE_new();
  // The store takes its own reference, so the caller still owns `cert` after both are freed.
  X509_STORE_add_cert(store, cert);
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  X509_STORE_CTX_init(ctx, store, cert, nullptr);
  // Without a purpose the chain could verify even if the certificate were not allowed for servers.
  X509_STORE_CTX_set_purpose(ctx, X509_PURPOSE_SSL_SERVER);
  bool ok = X509_verify_cert(ctx) == 1;
  X509_STORE_CTX_free(ctx);
  X509_STORE_free(store);
  return ok;
}

TEST(Certificate, NewPairIsItsOwnTrustAnchorForLoopback) {
  testing::TempDir dir;
  CertificateFiles files = EnsureCertificate(dir.path());
  EXPECT_EQ(files.cert, dir.path() / "cert.pem");
  EXPECT_EQ(files.key, dir.path() / "key.pem");

  struct stat key_stat {};
  ASSERT_EQ(stat(files.key.c_str(), &key_stat), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(key_stat.st_mode & 0777, 0600u);

  Cert cert = LoadCert(files.cert);
  Key key = LoadKey(files.key);
  ASSERT_TRUE(cert && key);
  EXPECT_EQ(X509_check_private_key(cert.get(), key.get()), 1);
  EXPECT_EQ(X509_get_version(cert.get()), X509_VERSION_3);
  EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.1", 0), 1);
  EXPECT_EQ(X509_check_host(cert.get(), "localhost", 0, 0, nullptr), 1);
  // The near misses show that the names are really compared and that the certificate does not
  // cover every host.
  EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.2", 0), 0);
  EXPECT_EQ(X509_check_host(cert.get(), "example.com", 0, 0, nullptr), 0);
  EXPECT_TRUE(VerifiesAgainstItself(cert.get()));

  int days = 0, seconds = 0;
  // A null start time means now. Ten years is about 3650 days, and a day of slack on each side
  // allows for rounding and leap days.
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, nullptr, X509_get0_notAfter(cert.get())), 1);
  EXPECT_GE(days, 3649);
  EXPECT_LE(days, 3651);
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, nullptr, X509_get0_notBefore(cert.get())), 1);
  // The start must not lie in the future, or a client connecting right away would reject the
  // certificate.
  EXPECT_LE(days, 0);
  EXPECT_LE(seconds, 0);
}

TEST(Certificate, ExistingPairIsReusedAndAHalfPairReplaced) {
  testing::TempDir dir;
  CertificateFiles files = EnsureCertificate(dir.path());
  std::string cert_pem = Contents(files.cert);
  std::string key_pem = Contents(files.key);

  EnsureCertificate(dir.path());
  EXPECT_EQ(Contents(files.cert), cert_pem);
  EXPECT_EQ(Contents(files.key), key_pem);

  std::filesystem::remove(files.key);
  EnsureCertificate(dir.path());
  // A new key cannot match the old certificate, so losing one file means replacing both.
  EXPECT_NE(Contents(files.cert), cert_pem);
  Cert cert = LoadCert(files.cert);
  Key key = LoadKey(files.key);
  ASSERT_TRUE(cert && key);
  EXPECT_EQ(X509_check_private_key(cert.get(), key.get()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "key.pem.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cert.pem.tmp"));
}

}  // namespace
}  // namespace school
