// The main of every test binary: libcurl's global set-up comes before the
// first test, so before any test server thread starts.
#include <gtest/gtest.h>

#include "engine/http/CurlHttpClient.h"

int main(int argc, char** argv) {
  engine::http::CurlHttpClient::GlobalInit();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
