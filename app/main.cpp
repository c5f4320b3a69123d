#include "app/Program.h"
#include "engine/http/CurlHttpClient.h"

int main(int argc, char** argv) {
  engine::http::CurlHttpClient::GlobalInit(); // before any thread starts
  return fk::RunProgram(argc, argv);
}
