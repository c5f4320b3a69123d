#include "engine/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine::http {

namespace {

constexpr long kMaxRedirects = 5;
// Every header of a reply together: servers send a few kilobytes.
constexpr std::size_t kMaxHeaderBytes = 1u << 20;

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

} // namespace

struct CurlHttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  Request request; // owns the body curl sends from
  bool hasBody = false;
  int redirects = 0; // followed by hand: those of requests with a body
  Completion completion;
  Response response;
  std::size_t headerBytes = 0;
  // Why the transfer was stopped from inside a callback.
  enum class Stop { None, HeadersTooLarge, BodyTooLarge, Failed } stopped = Stop::None;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  // libcurl is C: an exception must not leave these. Returning a count other
  // than the one given ends the transfer, with the reason kept in `stopped`.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    try {
      return self->Header(data, size * count);
    } catch (...) {
      self->stopped = Stop::Failed;
    }
    return 0;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    try {
      return self->Body(data, size * count);
    } catch (...) {
      self->stopped = Stop::Failed;
    }
    return 0;
  }

  size_t Header(const char* data, size_t length) {
    headerBytes += length;
    if (headerBytes > kMaxHeaderBytes) {
      stopped = Stop::HeadersTooLarge;
      return 0;
    }
    std::string_view line(data, length);
    auto& headers = response.headers;
    if (line.starts_with("HTTP/")) {
      // A new response starts (after a redirect or an interim 100): only the final one counts.
      headers.clear();
      response.body.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // Folded continuation of the previous header.
      if (!headers.empty() && !Trim(line).empty()) headers.back().second += " " + std::string(Trim(line));
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return length;
  }

  size_t Body(const char* data, size_t length) {
    if (response.body.size() + length > request.maxReplyBytes) {
      stopped = Stop::BodyTooLarge;
      return 0;
    }
    response.body.append(data, length);
    return length;
  }
};

void CurlHttpClient::GlobalInit() {
  static std::once_flag once;
  // Global clean-up is left to process exit: other clients may still be alive.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(options) {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("http: curl_multi_init failed");
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers_)
    if (multi_ && transfer->easy) curl_multi_remove_handle(multi_, transfer->easy);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multi_);
}

void CurlHttpClient::Fail(RequestId id, Completion completion, std::string message) {
  Response response;
  response.error = true;
  response.errorMessage = std::move(message);
  ready_.push_back({id, std::move(completion), std::move(response)});
}

RequestId CurlHttpClient::Send(Request request, Completion completion) {
  const RequestId id = nextId_++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->request = std::move(request);
  transfer->completion = std::move(completion);
  transfer->easy = multi_ ? curl_easy_init() : nullptr;
  if (!transfer->easy) {
    Fail(id, std::move(transfer->completion), "could not start the request");
    return id;
  }

  CURL* easy = transfer->easy;
  const Request& req = transfer->request;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Loopback (the project's own test server) never goes through a proxy named in the environment.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  const bool bodyless = req.method == "GET" || req.method == "HEAD" || req.method.empty();
  transfer->hasBody = !bodyless;
  // curl would follow a 301, 302 or 303 of a request with a body as a GET without it: those follow by hand.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, bodyless ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // The client's floor and the request's own, the stricter in each measure.
  long floorBytes = options_.lowSpeedLimitBytesPerSecond, floorSeconds = options_.lowSpeedTimeSeconds;
  if (req.lowSpeedBytesPerSecond > 0 && req.lowSpeedSeconds > 0) {
    floorBytes = std::max(floorBytes, req.lowSpeedBytesPerSecond);
    floorSeconds = std::min(floorSeconds, req.lowSpeedSeconds);
  }
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, floorBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, floorSeconds);
  if (req.totalTimeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(req.totalTimeoutSeconds));
  if (req.connectTimeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(req.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding curl can decode
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

  if (req.method == "GET" || req.method.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (req.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // POSTFIELDS sends the bytes as they are with a Content-Length, also for PUT and DELETE.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.body.data());
    if (req.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, req.method.c_str());
  }

  bool hasContentType = false;
  curl_slist* list = nullptr;
  auto append = [&](const std::string& line) {
    if (curl_slist* next = curl_slist_append(list, line.c_str())) list = next;
  };
  for (const auto& [name, value] : req.headers) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
      Log::Warning("http: header dropped, malformed name or value: " + (HasLineBreak(name) ? "?" : name));
      continue;
    }
    if (SameName(name, "Content-Type")) hasContentType = true;
    // "Name;" is curl's way of sending a header with an empty value.
    append(value.empty() ? name + ";" : name + ": " + value);
  }
  append("Expect:");                                         // no 100-continue round trip
  if (!bodyless && !hasContentType) append("Content-Type:"); // no form type of curl's own
  transfer->headerList = list;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

  if (CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
    Fail(id, std::move(transfer->completion), std::string("could not start the request: ") + curl_multi_strerror(code));
    return id;
  }
  transfers_.emplace(id, std::move(transfer));
  return id;
}

void CurlHttpClient::Cancel(RequestId id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    if (multi_) curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
    return;
  }
  for (auto* list : {&ready_, &completing_})
    for (auto& finished : *list)
      if (finished.id == id) finished.cancelled = true;
}

void CurlHttpClient::Finish(Transfer& transfer, int result) {
  Response& response = transfer.response;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  response.hasReply = status > 0;
  if (!response.hasReply) {
    response.headers.clear();
    response.body.clear();
  }
  const auto code = static_cast<CURLcode>(result);
  if (transfer.stopped != Transfer::Stop::None) {
    response.error = true;
    response.errorMessage =
        transfer.stopped == Transfer::Stop::BodyTooLarge
            ? "the reply is larger than " + std::to_string(transfer.request.maxReplyBytes) + " bytes"
        : transfer.stopped == Transfer::Stop::HeadersTooLarge
            ? "the reply's headers are larger than " + std::to_string(kMaxHeaderBytes) + " bytes"
            : std::string("the reply could not be taken in (out of memory)");
    response.body.clear(); // a part of a reply is no reply
    response.body.shrink_to_fit();
  } else if (code != CURLE_OK) {
    response.error = true;
    std::string message = curl_easy_strerror(code);
    if (transfer.errorBuffer[0]) message += std::string(": ") + transfer.errorBuffer;
    // Callers tell a time-out by this word; curl's own texts do not all carry it.
    if (code == CURLE_OPERATION_TIMEDOUT && message.find("timeout") == std::string::npos)
      message = "timeout: " + message;
    response.errorMessage = std::move(message);
  }
}

bool CurlHttpClient::Redirect(Transfer& transfer) {
  Response& response = transfer.response;
  if (!transfer.hasBody || response.error || response.status < 300 || response.status > 399) return false;
  const int status = response.status;
  const char* location = nullptr;
  curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
  if (!location) return false; // a 3xx without a place to go is the answer
  if (status != 307 && status != 308) {
    response.error = true;
    response.errorMessage = "redirect " + std::to_string(status) + " not followed: it would drop the request's body";
    return false;
  }
  const std::string_view target(location);
  if (!target.starts_with("http://") && !target.starts_with("https://")) {
    response.error = true;
    response.errorMessage = "redirect to a scheme other than http or https not followed";
    return false;
  }
  if (transfer.redirects >= kMaxRedirects) {
    response.error = true;
    response.errorMessage = "too many redirects";
    return false;
  }
  ++transfer.redirects;
  curl_multi_remove_handle(multi_, transfer.easy);
  curl_easy_setopt(transfer.easy, CURLOPT_URL, location); // curl copies the text
  transfer.response = Response{};
  transfer.errorBuffer[0] = '\0';
  if (curl_multi_add_handle(multi_, transfer.easy) != CURLM_OK) {
    transfer.response.error = true;
    transfer.response.errorMessage = "could not follow the redirect";
    return false;
  }
  return true;
}

void CurlHttpClient::Pump() {
  if (pumping_ || !multi_) return; // a completion pumping again would run completions twice
  pumping_ = true;

  int running = 0;
  curl_multi_perform(multi_, &running);
  // Collect every finished transfer first: completions may send or cancel.
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    if (!transfer) continue;
    auto it = transfers_.find(transfer->id);
    if (it == transfers_.end()) continue;
    Finish(*transfer, result);
    if (Redirect(*transfer)) continue;
    curl_multi_remove_handle(multi_, easy);
    std::unique_ptr<Transfer> owned = std::move(it->second);
    transfers_.erase(it);
    ready_.push_back({owned->id, std::move(owned->completion), std::move(owned->response)});
  }

  completing_ = std::move(ready_);
  ready_.clear();
  for (std::size_t i = 0; i < completing_.size(); ++i) {
    if (completing_[i].cancelled || !completing_[i].completion) continue;
    // Moved out so a completion that cancels or sends cannot touch what it is running on.
    Completion completion = std::move(completing_[i].completion);
    Response response = std::move(completing_[i].response);
    Guarded("http completion", [&] { completion(response); });
  }
  completing_.clear();
  pumping_ = false;
}

void CurlHttpClient::WaitForActivity(int milliseconds) {
  if (!multi_ || !ready_.empty() || milliseconds <= 0) return;
  curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

} // namespace engine::http
