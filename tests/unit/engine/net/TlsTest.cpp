// HTTPS against a local server with a certificate made for the test: an unknown issuer and a
// certificate for another host are refused; trusting the certificate through the CA bundle
// setting lets the same request through.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/LocalHttpServer.h"
#include "engine/net/NetSettings.h"
#include "engine/net/UrlRequest.h"
#include "tests/support/TempDir.h"

namespace {

// Owns the key and the certificate through OpenSSL's own free functions. A function pointer
// deleter has no usable default, so both members name theirs in the initializer and get their
// object later through reset.
struct SelfSigned {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
};

// A one-hour self-signed P-256 certificate whose subject alternative name is `altName`
// ("IP:127.0.0.1", "DNS:example.test").
SelfSigned MakeCertificate(const char* altName) {
  SelfSigned made;
  made.key.reset(EVP_EC_gen("P-256"));
  made.certificate.reset(X509_new());
  X509* cert = made.certificate.get();
  // The version field counts from zero: 2 means X.509 v3, the version that may carry extensions
  // such as the alternative name.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // The validity starts a minute in the past, so a small clock difference can't make the
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, made.key.get());
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("netswish test"), -1, -1, 0);
  // The subject name was edited in place above, so it can serve as the issuer too, which makes the
  // certificate self-signed.
  X509_set_issuer_name(cert, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altName);
  // X509_add_ext stores a copy, so the extension made here still has to be freed.
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
  // Signing comes last because the signature covers every field set above; a later change would
  // invalidate it.
  X509_sign(cert, made.key.get(), EVP_sha256());
  return made;
}

bool WritePem(X509* certificate, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const bool written = PEM_write_X509(file, certificate) == 1;
  // The file is closed first even when writing failed, and a failed close counts as a failure
  // because buffered data may be lost then.
  return std::fclose(file) == 0 && written;
}

class TlsTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::NetSettings::Set(saved_); }

  // Runs one full exchange and returns the finished request. The settings go in before the request
  // is made, and the wait ends before the local server is destroyed at return.
  std::shared_ptr<engine::UrlRequest> Fetch(const char* altName, bool trust) {
    SelfSigned made = MakeCertificate(altName);
    EXPECT_TRUE(made.key && made.certificate);
    const std::string bundle = (dir_ / "trusted.pem").string();
    EXPECT_TRUE(WritePem(made.certificate.get(), bundle));
    // Starting from the saved settings keeps a bundle trusted by an earlier call in the same test
    // from leaking into this one.
    engine::NetSettings settings = saved_;
    if (trust) settings.caBundle = bundle;
    engine::NetSettings::Set(settings);

    testing_support::LocalHttpServer server(made.certificate.get(), made.key.get());
    server.Routes().Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    EXPECT_TRUE(server.Start());
    auto request = engine::UrlRequest::Get(server.Url("/secret"));
    EXPECT_TRUE(request->Wait(10));
    return request;
  }

  engine::NetSettings saved_ = engine::NetSettings::Current();
  testing_support::TempDir dir_;
};

TEST_F(TlsTest, UntrustedOrMismatchedCertificatesAreRefused) {
  // The name matches the address, so only the unknown issuer can cause the refusal.
  auto unknownIssuer = Fetch("IP:127.0.0.1", false);
  EXPECT_TRUE(unknownIssuer->isError());
  EXPECT_NE(unknownIssuer->error().find("certificate"), std::string::npos) << unknownIssuer->error();
  EXPECT_TRUE(unknownIssuer->body().empty());

  // Here the issuer is trusted and only the name is wrong; the error has to mention the host that
  // was asked for.
  auto otherHost = Fetch("DNS:example.test", true);
  EXPECT_TRUE(otherHost->isError());
  EXPECT_NE(otherHost->error().find("127.0.0.1"), std::string::npos) << otherHost->error();
  EXPECT_TRUE(otherHost->body().empty());
}

TEST_F(TlsTest, TrustedCertificateForTheHostIsAccepted) {
  auto request = Fetch("IP:127.0.0.1", true);
  EXPECT_FALSE(request->isError()) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "ok");
}

}  // namespace
