// The only file that includes the web server library: it is slow to compile.
// (pkg-config's flags for the library usually define it already)
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include "support/https_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// Turns a failed step into an exception, so the certificate code reads as a straight list of
// steps; what ends up in the message after "test certificate: ".
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// Builds the extension from OpenSSL's configuration text. The certificate is passed as both issuer
// and subject because it signs itself, and values such as "hash" are worked out from its public
// key, so the key must be set before this is called.
void addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, value);
  check(X509_add_ext(cert, ext, -1) == 1, value);
  // X509_add_ext stored its own copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
}

// Expects write to return 1 on success, as the PEM_write functions do. The result is checked only
// after fclose, so a failed write still closes the file.
void writePem(const std::filesystem::path& path, const std::function<int(FILE*)>& write) {
  FILE* f = std::fopen(path.c_str(), "w");
  check(f != nullptr, "cannot create a PEM file");
  const int ok = write(f);
  std::fclose(f);
  check(ok == 1, "cannot write a PEM file");
}

}  // namespace

// The order of steps matters: the key and names go in before the extensions that refer to them,
// and signing comes last because the signature covers everything set before it.
TestCertificate makeTestCertificate(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  EVP_PKEY* key = EVP_EC_gen("P-256");
  check(key != nullptr, "key generation");
  X509* cert = X509_new();
  check(cert != nullptr, "X509_new");

  unsigned char serial[8];
  check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  // Clears the top bit, so the serial stays below 2^63: a first byte of 0xff becomes 0x7f.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
  BN_free(bn);

  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  // Starts an hour in the past, so a clock slightly behind still accepts it; the end is 604800
  // seconds, seven days, from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // Issuer equal to subject is what makes the certificate self-issued.
  X509_set_issuer_name(cert, name);
  addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  // Must come before the authority identifier: "keyid:always" copies the issuer's key identifier,
  // and the issuer is this same certificate.
  addExtension(cert, NID_subject_key_identifier, "hash");
  addExtension(cert, NID_authority_key_identifier, "keyid:always");
  addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // X509_sign returns the signature's size, not 1, hence the comparison with zero.
  check(X509_sign(cert, key, EVP_sha256()) > 0, "signing");

  TestCertificate out{dir / "cert.pem", dir / "key.pem"};
  writePem(out.certFile, [&](FILE* f) { return PEM_write_X509(f, cert); });
  writePem(out.keyFile, [&](FILE* f) {
    // No cipher and no password: the key is written unencrypted, so the server can load it without
    // a prompt.
    return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  });
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

// State shared by the owner, the listening thread and the request handlers. The mutex guards
// stopping, and wake announces its change; port and https are set during construction and only
// read afterwards.
struct TestServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = -1;
  bool https = false;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
};

TestServer::TestServer(TestHandler handler, const TestCertificate* certificate)
    : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.https = certificate != nullptr;
  if (certificate) {
    impl.server = std::make_unique<httplib::SSLServer>(certificate->certFile.c_str(),
                                                       certificate->keyFile.c_str());
  } else {
    impl.server = std::make_unique<httplib::Server>();
  }
  if (!impl.server->is_valid()) throw std::runtime_error("test server: invalid setup");

  // Takes GET requests for any path. It runs on the library's worker threads, so the test's
  // handler may be called by several requests at once. The reference to Impl stays valid because
  // the destructor joins the thread before Impl is freed.
  impl.server->Get(".*", [&impl, handler = std::move(handler)](const httplib::Request& req,
                                                               httplib::Response& res) {
    TestRequest request;
    request.path = req.path;
    request.params.insert(req.params.begin(), req.params.end());
    // The map keeps one value per name, so a repeated header leaves the last one seen; params is a
    // multimap and keeps repeats.
    for (const auto& [name, value] : req.headers) request.headers[name] = value;
    TestReply reply = handler(request);
    if (reply.delay.count() > 0) {
      std::unique_lock lock(impl.mutex);
      // Waiting releases the mutex, so delayed requests don't hold each other up. The predicate
      // ignores spurious wakeups and returns at once if the server is already stopping.
      impl.wake.wait_for(lock, reply.delay, [&] { return impl.stopping; });
    }
    res.status = reply.status;
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    if (reply.chunked) {
      res.set_chunked_content_provider(reply.contentType,
                                       [body = reply.body](size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size());
                                         sink.done();
                                         return true;
                                       });
    } else {
      res.set_content(reply.body, reply.contentType);
    }
  });

  // Binding here, before the thread starts, makes the port known to the constructor and lets a
  // failure be thrown to the test.
  impl.port = impl.server->bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) throw std::runtime_error("test server: cannot bind");
  // listen_after_bind blocks until stop() is called, so it needs its own thread.
  impl.thread = std::thread([&impl] { impl.server->listen_after_bind(); });
  // stop() does nothing to a server that is not running yet.
  while (!impl.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Delayed handlers are woken first, since the listening thread waits for its workers before it
// ends and join() would otherwise last as long as the longest delay. Setting the flag under the
// mutex means a handler about to wait can't miss it.
TestServer::~TestServer() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->server->stop();
  impl_->thread.join();
}

int TestServer::port() const { return impl_->port; }

std::string TestServer::url(const std::string& pathAndQuery) const {
  return std::string(impl_->https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(impl_->port) + pathAndQuery;
}

int unusedLocalPort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(sock);
    throw std::runtime_error("bind");
  }
  ::close(sock);
  // The port is stored in network byte order: on a little-endian machine 8080 would read as 36895
  // without ntohs.
  return ntohs(addr.sin_port);
}

}  // namespace testsupport
