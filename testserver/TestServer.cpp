/*
 * Answers HTTP on the loopback address from registered routes, then content files, else with a
 * 404, and can damage its answers at random. Each request enters Impl::Handle on an httplib worker
 * thread. One locked block numbers and records it, draws its fault and picks a reply or handler;
 * with the lock released, the reply is built, passed through Damage if a fault was drawn, and sent
 * by Answer. Routes, counters, records and chaos settings are shared between workers and callers
 * under one mutex. Start and Stop change the server, its thread and its port without that mutex,
 * so they must not overlap.
 */
#include "testserver/TestServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testserver {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kHost = "127.0.0.1";

// httplib adds these to the request headers itself; they were never sent.
bool IsServerAddedHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// The size check keeps std::equal from reading past the end of b. The lambda takes unsigned char
// because tolower is undefined for the negative values a plain char can hold.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Needed only for the reply Answer writes by hand; httplib fills in its own phrases elsewhere.
// Clients go by the number, so an unlisted status such as 504 can go out as "Status".
const char* ReasonPhrase(int status) {
  switch (status) {
  case 200:
    return "OK";
  case 201:
    return "Created";
  case 204:
    return "No Content";
  case 400:
    return "Bad Request";
  case 401:
    return "Unauthorized";
  case 403:
    return "Forbidden";
  case 404:
    return "Not Found";
  case 500:
    return "Internal Server Error";
  case 502:
    return "Bad Gateway";
  case 503:
    return "Service Unavailable";
  default:
    return "Status";
  }
}

const char* kProxyPage = "<html>\r\n"
                         "<head><title>400 Bad Request</title></head>\r\n"
                         "<body>\r\n"
                         "<center><h1>400 Bad Request</h1></center>\r\n"
                         "<hr><center>cloudflare</center>\r\n"
                         "</body>\r\n"
                         "</html>\r\n";

// Ports are stored in network byte order, hence ntohs. Another family, such as a Unix socket,
// gives -1, which matches no port of the server.
int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// httplib does not hand a handler its connection. The faults that must put
// bytes on the wire that httplib would never write (nothing at all, or a body
// without a Content-Type) find the connection's socket among the process's
// descriptors by its two ports. `peerPort` < 0: every connection to the port.
std::vector<int> ConnectionSockets(int localPort, int peerPort) {
  // Relies on Linux's /proc. If the folder cannot be opened the list is empty, which Answer
  // reports as a 500.
  std::vector<int> found;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return found;
  // The directory stream has a descriptor of its own, which shows up in the listing and must be
  // skipped.
  const int own = ::dirfd(dir);
  while (dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Drops "." and "..", where strtol reads no digits and leaves end at the start of the name.
    if (end == entry->d_name || *end != '\0' || fd == own) continue;
    struct stat info {};
    if (::fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    // A listening socket has no peer, so this call fails for it and the listener never gets into
    // the result.
    if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    // When the client lives in the same process, both ends of the connection are listed. With the
    // server on 8080 and the client on 50000, the server's end has local port 8080 and matches,
    // while the client's end has local port 50000 and is passed over.
    if (PortOf(local) != localPort || (peerPort >= 0 && PortOf(peer) != peerPort)) continue;
    found.push_back(static_cast<int>(fd));
  }
  ::closedir(dir);
  // These descriptors still belong to httplib. Callers may write to them or shut them down but
  // must not close them: the number could be reused for another connection before httplib closes
  // it itself.
  return found;
}

// One send may take only part of the bytes, so the loop goes on from where it stopped.
// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that would
// end the process; an error quietly ends the sending.
void SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// The type of a content file served as it is, by its extension; none for documents.
std::optional<std::string> FileType(const std::string& path) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".png", "image/png"},  {".jpg", "image/jpeg"},   {".jpeg", "image/jpeg"},
      {".txt", "text/plain"}, {".atlas", "text/plain"}, {".skel", "application/octet-stream"},
      {".wav", "audio/wav"},  {".mp3", "audio/mpeg"},   {".mp4", "video/mp4"}};
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name is no extension: in "/a.b/c" a slash follows the last dot, so the path
  // counts as a document.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  const std::string extension = path.substr(dot);
  // The match is exact and case-sensitive. "/a/b.PNG" gets no type and is looked up as the
  // document "/a/b.PNG.json".
  for (const auto& [known, type] : kTypes)
    if (extension == known) return std::string(type);
  return std::nullopt;
}

// "/a/b" -> <content>/a/b.json (or "/a/b.png" -> <content>/a/b.png), only for
// plain segments and only for a file that really lies inside the folder (no
// "..", no links leading out).
std::optional<std::string> ReadContent(const stdfs::path& contentDir, const std::string& path, bool asIs) {
  // A server made without a content folder has an empty contentDir and finds nothing here. The
  // size check also ensures that `relative` is not empty, which back() below needs.
  if (contentDir.empty() || path.size() < 2 || path.front() != '/') return std::nullopt;
  const std::string relative = path.substr(1);
  std::stringstream segments(relative);
  // An empty segment is refused, which covers "a//b" and also a leading slash: in `root /
  // relative` an absolute right side would replace root altogether.
  for (std::string segment; std::getline(segments, segment, '/');)
    if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
        segment.find('\0') != std::string::npos)
      return std::nullopt;
  // getline yields no empty last segment for "a/", so a trailing slash needs its own check.
  if (relative.back() == '/') return std::nullopt;

  std::error_code error;
  // canonical resolves every link and fails on a path that does not exist, so a missing file ends
  // at the error check after the second call.
  const stdfs::path root = stdfs::canonical(contentDir, error);
  if (error) return std::nullopt;
  const stdfs::path file = stdfs::canonical(root / (asIs ? relative : relative + ".json"), error);
  if (error || !stdfs::is_regular_file(file, error)) return std::nullopt;
  // Compares whole path components, not characters: with root /srv/data, the file /srv/data2/x
  // differs at the second name and is refused. The file lies inside only if all of root was
  // matched.
  auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end()) return std::nullopt;

  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file sets the fail bit on `bytes`, but str() still gives "", so it counts as found
  // and not as missing.
  bytes << in.rdbuf();
  return bytes.str();
}

// The n-th request (from 0) to a document's path gets "<path>.<n+1>.json" for n > 0, the first "<path>.json"; past
// the last one there is, the last one repeats.
std::optional<std::string> ReadDocument(const stdfs::path& contentDir, const std::string& path, int served) {
  // With served = 2 the loop tries ".2" and then ".3" and keeps the last one found. It stops at
  // the first gap, so ".4" is never reached when ".3" is missing.
  std::optional<std::string> content = ReadContent(contentDir, path, false);
  for (int n = 2; n <= served + 1; ++n) {
    auto next = ReadContent(contentDir, path + "." + std::to_string(n), false);
    if (!next) break;
    content = std::move(next);
  }
  return content;
}

// The faults chaos answers with; a loop's own redirects are marked in the query.
enum class ChaosKind {
  Drop,
  ServerError,
  Delay,
  Redirect,
  RedirectLoop,
  RedirectRefused,
  Truncated,
  Garbage,
  WrongTypes,
  MissingFields,
  Huge,
  GzipBomb,
  EmptyBody,
  NoContentType,
  ProxyHtml,
  InvalidJson,
  Count
};

// Indexed by ChaosKind, so the order must follow the enum; the assertion below checks only the
// number of names. Callers see these strings in RecordedRequest::chaos and as the keys of
// ChaosCounts::faults.
constexpr const char* kChaosNames[] = {
    "drop",       "5xx",         "delay",          "redirect", "redirect-loop", "redirect-301/302", "truncated",
    "garbage",    "wrong-types", "missing-fields", "huge",     "gzip-bomb",     "empty-body",       "no-content-type",
    "proxy-html", "invalid-json"};
static_assert(std::size(kChaosNames) == static_cast<std::size_t>(ChaosKind::Count));

// Damage puts this into the location of a loop's redirect, and DrawChaos recognises it when the
// client follows.
constexpr const char* kLoopMark = "chaos-loop=1";

// One request's fault with the numbers it needs, drawn under the server's lock.
struct ChaosDraw {
  ChaosKind kind;
  // Raw random numbers that Damage cuts down with a modulo. b picks among fixed options and sets
  // the garbage length; a sets the delay, the cut point, the padding and the garbage's own seed.
  std::uint64_t a, b;
};

// gzip of 66 MiB of zeros (about 66 KiB): past the client's 64 MiB decoded cap. Made once.
const std::string& GzipBomb() {
  // Initialisation of a local static runs once even when several workers arrive together; the
  // others wait and then share the string.
  static const std::string bomb = [] {
    std::string out;
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format. If the setup fails, the result is an empty string.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return out;
    std::vector<unsigned char> zeros(1u << 20, 0), buffer(1u << 16);
    for (int chunk = 0; chunk < 66; ++chunk) {
      z.next_in = zeros.data();
      z.avail_in = static_cast<uInt>(zeros.size());
      // Chunks 0 to 65 of 1 MiB each make up the 66 MiB; the last one finishes the stream, which
      // writes the trailer.
      const int flush = chunk == 65 ? Z_FINISH : Z_NO_FLUSH;
      // A completely filled buffer may mean that more output is waiting, so deflate is called
      // again until it leaves room.
      do {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        deflate(&z, flush);
        out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
      } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
  }();
  return bomb;
}

// The reply as chaos damages it.
Reply Damage(Reply reply, const ChaosDraw& draw, const std::string& base, const std::string& target) {
  // Takes the option at b modulo the number of options: b = 6 with four statuses gives index 2, so
  // 503 for a server error.
  auto pick = [&](const auto& options) { return options[draw.b % std::size(options)]; };
  // Puts in a new body with status 200; the cleared type makes Answer send it as JSON. The reply's
  // headers, delay and its own fault stay as they were.
  auto json = [&](std::string body) {
    reply.status = 200;
    reply.body = std::move(body);
    reply.contentType.clear();
  };
  // The server's own faults, as they are.
  static constexpr std::pair<ChaosKind, Reply::Fault> kServerFaults[] = {
      {ChaosKind::Drop, Reply::Fault::Drop},
      {ChaosKind::EmptyBody, Reply::Fault::EmptyBody},
      {ChaosKind::NoContentType, Reply::Fault::NoContentType},
      {ChaosKind::ProxyHtml, Reply::Fault::ProxyHtml400},
      {ChaosKind::InvalidJson, Reply::Fault::InvalidJson}};
  // These five kinds only set the fault, over any the route had set, and leave the work to Answer;
  // in the switch they reach the default case.
  for (const auto& [kind, fault] : kServerFaults)
    if (draw.kind == kind) reply.fault = fault;
  switch (draw.kind) {
  case ChaosKind::ServerError:
    // Replaces the whole reply, so a routed reply's headers, delay and fault are gone too, as they
    // are for redirects below.
    reply = Reply::Status(pick(std::array{500, 502, 503, 504}));
    break;
  case ChaosKind::Delay:
    // Adds 2 to 40 ms to the reply's own delay: a = 100 gives 100 % 39 = 22, so 24 ms more.
    reply.delayMs += 2 + static_cast<int>(draw.a % 39);
    break;
  case ChaosKind::Redirect:
  case ChaosKind::RedirectLoop:
  case ChaosKind::RedirectRefused: {
    std::string location = base + target;
    // "/a" becomes "/a?chaos-loop=1" and "/a?x=1" becomes "/a?x=1&chaos-loop=1". A target that has
    // the mark is sent back unchanged, so the address does not grow with each round.
    if (draw.kind == ChaosKind::RedirectLoop && target.find(kLoopMark) == std::string::npos)
      location += (target.find('?') == std::string::npos ? "?" : "&") + std::string(kLoopMark);
    // 307 and 308 make the client repeat the method and body, while after 301 or 302 many clients
    // turn a POST into a GET.
    const int status =
        draw.kind == ChaosKind::RedirectRefused ? pick(std::array{301, 302}) : pick(std::array{307, 308});
    reply = Reply::Redirect(status, std::move(location));
    break;
  }
  case ChaosKind::Truncated:
    // The result is always shorter than a non-empty body: 10 bytes become 0 to 9. The size test
    // also avoids a modulo by zero. Content-Length is taken from the cut body, so the transfer
    // itself looks complete.
    reply.body.resize(reply.body.size() > 1 ? draw.a % reply.body.size() : 0);
    break;
  case ChaosKind::Garbage: {
    // Seeding a separate generator from the draw lets the same draw give the same 1 to 4096 bytes
    // again.
    std::mt19937_64 bytes(draw.a);
    std::string body(1 + draw.b % 4096, '\0');
    for (char& c : body) c = static_cast<char>(bytes());
    json(std::move(body));
    break;
  }
  case ChaosKind::WrongTypes:
    json(pick(std::array{"[1,2,3]", "\"OK\"", R"({"status":42,"errors":{"messages":"none"},"payload":[true,1.5,"x"]})",
                         R"({"status":"OK","errors":{"messages":[]},"payload":"text","callbacks":{"type":7}})"}));
    break;
  case ChaosKind::MissingFields:
    json(pick(std::array{R"({"status":"OK","errors":{"messages":[]},"payload":{}})", R"({"status":"OK"})", "{}"}));
    break;
  case ChaosKind::Huge:
    // Appends 2 to 5 MiB of spaces (a = 7 gives 2 + 3 = 5). JSON allows trailing whitespace, so a
    // JSON body still parses and only its size is unusual.
    reply.body.append((2 + draw.a % 4) << 20, ' ');
    break;
  case ChaosKind::GzipBomb:
    json(GzipBomb());
    // The body is already compressed; this header is what makes the client unpack it.
    reply.headers.emplace_back("Content-Encoding", "gzip");
    break;
  default:
    break;
  }
  return reply;
}

} // namespace

long ChaosCounts::Faults() const {
  long total = 0;
  for (const auto& [kind, count] : faults) total += count;
  return total;
}

std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (SameName(key, name)) return value;
  return {};
}

struct TestServer::Impl {
  struct RouteEntry {
    // A handler takes precedence over the list. A route with no handler and an empty list falls
    // through to the content folder, where `served` stays 0 and the first document is repeated.
    std::vector<Reply> replies;
    std::function<Reply(const RecordedRequest&)> handler;
  };
  using Key = std::pair<std::string, std::string>; // method, path

  stdfs::path contentDir;
  std::unique_ptr<httplib::Server> server;
  // Runs httplib's accept loop on a raw pointer to `server`, so it must be joined before the
  // server is destroyed.
  std::thread thread;
  // Set before the thread starts and cleared after it is joined, so workers can read it without
  // the mutex. 0 while stopped.
  int port = 0;

  mutable std::mutex mutex; // everything below; handlers run on httplib's worker threads
  std::map<Key, RouteEntry> routes;
  // Counts by method and path without the query. Route restarts an entry; ClearRequests and
  // SetChaos do not.
  std::map<Key, int> attempts;
  std::map<std::string, int> documentsServed; // per path, any method: the next of its successive replies
  std::vector<RecordedRequest> requests;
  double chaosRate = 0;
  std::uint64_t chaosSeed = 0;
  // Reseeded for each request, so nothing carries over from one draw to the next.
  std::mt19937_64 chaosRandom;
  ChaosCounts chaos;
  bool stopping = false;
  std::condition_variable stopped;

  void Handle(const httplib::Request& req, httplib::Response& res);
  // The fault for this request, if chaos is on and draws one; counted. Under the lock.
  std::optional<ChaosDraw> DrawChaos(const std::string& method, const std::string& target, int attempt);
  void Answer(const httplib::Request& req, httplib::Response& res, const Reply& reply);
  // Waits out a reply's delay; Stop cuts it short.
  void Delay(int milliseconds) {
    if (milliseconds <= 0) return;
    std::unique_lock lock(mutex);
    // wait_for gives up the mutex while it sleeps, so other requests go on during a delay. The
    // predicate also covers a Stop that came before the wait began.
    stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return stopping; });
  }
};

void TestServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest record;
  record.method = req.method;
  record.path = req.path;
  record.target = req.target;
  for (const auto& [name, value] : req.headers)
    if (!IsServerAddedHeader(name)) record.headers.emplace_back(name, value);
  record.body = req.body;

  std::optional<Reply> reply;
  std::function<Reply(const RecordedRequest&)> handler;
  std::optional<ChaosDraw> chaosDraw;
  int served = 0; // the path's documents served before this request
  {
    // Numbering, draw, record and choice of reply share one locked block, so parallel requests to
    // a route get distinct attempts and are recorded in that order.
    std::lock_guard lock(mutex);
    const Key key{req.method, req.path};
    record.attempt = attempts[key]++;
    chaosDraw = DrawChaos(req.method, req.target, record.attempt);
    if (chaosDraw) record.chaos = kChaosNames[static_cast<int>(chaosDraw->kind)];
    // Recorded before answering: a client may look at the record as soon as the reply lands.
    requests.push_back(record);
    if (auto it = routes.find(key); it != routes.end()) {
      // The handler is copied and called after the lock is released: it may call Requests() or
      // Route() without a deadlock, but it can run on several workers at once.
      if (it->second.handler)
        handler = it->second.handler;
      else if (!it->second.replies.empty())
        reply = it->second.replies[std::min<std::size_t>(record.attempt, it->second.replies.size() - 1)];
    } else {
      // A request that chaos damages does not use up a reply: its retry gets the same one.
      served = chaosDraw ? documentsServed[req.path] : documentsServed[req.path]++;
    }
  }
  if (handler) {
    try {
      reply = handler(record);
    } catch (...) {
      // Any exception becomes a 500 reply, which chaos may still damage.
      reply = Reply::Json("{\"error\":\"handler failed\"}", 500);
    }
  }
  if (!reply) {
    const std::optional<std::string> type = FileType(req.path);
    if (auto content = type ? ReadContent(contentDir, req.path, true) : ReadDocument(contentDir, req.path, served)) {
      reply = Reply::Json(std::move(*content));
      if (type) {
        reply->contentType = *type;
      } else {
        const std::string marker = "{{server}}", base = "http://127.0.0.1:" + std::to_string(port);
        // The search resumes behind the inserted address, so inserted text is not scanned again.
        // Typed files skip this step and keep their exact bytes.
        for (std::size_t at = reply->body.find(marker); at != std::string::npos;
             at = reply->body.find(marker, at + base.size()))
          reply->body.replace(at, marker.size(), base);
      }
    } else
      reply = Reply::Json("{\"error\":\"not found\"}", 404);
  }
  // By now each path above has set a reply. Damage comes last, so it works on the finished body,
  // and a redirect gets the full target with its query.
  if (chaosDraw) reply = Damage(std::move(*reply), *chaosDraw, "http://127.0.0.1:" + std::to_string(port), req.target);
  Answer(req, res, *reply);
}

std::optional<ChaosDraw> TestServer::Impl::DrawChaos(const std::string& method, const std::string& target,
                                                     int attempt) {
  if (chaosRate <= 0) return std::nullopt;
  ++chaos.requests;
  // Drawn afresh for each request from the seed, the request and its attempt, so that a seed brings the same faults
  // to the same requests however the client's parallel transfers interleave.
  std::seed_seq mix{static_cast<std::uint32_t>(chaosSeed), static_cast<std::uint32_t>(chaosSeed >> 32),
                    static_cast<std::uint32_t>(std::hash<std::string>{}(method + " " + target)),
                    static_cast<std::uint32_t>(attempt)};
  // std::hash may differ between standard libraries, so a seed repeats its faults only with the
  // same one.
  chaosRandom.seed(mix);
  std::optional<ChaosDraw> draw;
  // A marked target skips the rate, so the loop holds for as long as the client follows and chaos
  // is on; each hop counts as a fault.
  if (target.find(kLoopMark) != std::string::npos)
    draw = ChaosDraw{ChaosKind::RedirectLoop, chaosRandom(), chaosRandom()};
  else if (std::uniform_real_distribution<double>(0, 1)(chaosRandom) < chaosRate)
    draw = ChaosDraw{static_cast<ChaosKind>(chaosRandom() % static_cast<std::uint64_t>(ChaosKind::Count)),
                     chaosRandom(), chaosRandom()};
  if (draw) ++chaos.faults[kChaosNames[static_cast<int>(draw->kind)]];
  return draw;
}

void TestServer::Impl::Answer(const httplib::Request& req, httplib::Response& res, const Reply& reply) {
  Delay(reply.delayMs);
  auto addExtraHeaders = [&] {
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  };
  std::vector<int> connection;
  if (reply.fault == Reply::Fault::Drop || reply.fault == Reply::Fault::NoContentType) {
    connection = ConnectionSockets(req.local_port, req.remote_port);
    // A fault that cannot be carried out becomes a visible 500, not a normal reply that would hide
    // the problem.
    if (connection.empty()) {
      res.status = 500;
      res.set_content("{\"error\":\"testserver: connection not found for the fault\"}", kJsonType);
      return;
    }
  }
  switch (reply.fault) {
  case Reply::Fault::Drop:
    // Nothing is written; httplib's own reply then fails on the closed socket.
    for (int fd : connection) ::shutdown(fd, SHUT_RDWR);
    return;
  case Reply::Fault::NoContentType: {
    // httplib gives every body a Content-Type, so this reply is written by hand.
    std::string bytes = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
    // The length tells the client where the body ends, and the close header announces the shutdown
    // that follows.
    bytes += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers) bytes += name + ": " + value + "\r\n";
    bytes += "\r\n" + reply.body;
    for (int fd : connection) {
      // Shutting down after the send still lets queued bytes out, but keeps httplib's own reply
      // from following them.
      SendAll(fd, bytes);
      ::shutdown(fd, SHUT_RDWR);
    }
    return;
  }
  case Reply::Fault::EmptyBody:
    res.status = reply.status;
    res.set_content("", kJsonType);
    addExtraHeaders();
    return;
  case Reply::Fault::ProxyHtml400:
    res.status = 400;
    res.set_content(kProxyPage, "text/html");
    addExtraHeaders();
    return;
  case Reply::Fault::InvalidJson:
    res.status = reply.status;
    res.set_content("{not json", kJsonType);
    addExtraHeaders();
    return;
  case Reply::Fault::None:
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.empty() ? kJsonType : reply.contentType.c_str());
    addExtraHeaders();
    return;
  }
}

TestServer::TestServer(std::filesystem::path contentDir) : impl_(std::make_unique<Impl>()) {
  impl_->contentDir = std::move(contentDir);
}

// A std::thread destroyed while still joinable ends the process, so the server is stopped first.
TestServer::~TestServer() { Stop(); }

void TestServer::Start() { Start(0); }

void TestServer::Start(int port) {
  // A second Start without a Stop does nothing, even with another port.
  if (impl_->server) return;
  auto server = std::make_unique<httplib::Server>();
  // httplib writes headers and body separately: without this each reply waits out a delayed ACK.
  server->set_tcp_nodelay(true);
  auto handle = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  const char* any = ".*";
  // The pattern takes any path, so the choice of reply is made in Handle and not by httplib's
  // routing.
  server->Get(any, handle).Post(any, handle).Put(any, handle).Delete(any, handle).Patch(any, handle);
  server->Options(any, handle);

  int bound = -1;
  if (port == 0)
    bound = server->bind_to_any_port(kHost);
  else if (server->bind_to_port(kHost, port))
    bound = port;
  // The server is still a local here, so a failed bind leaves impl_ untouched and Start can be
  // tried again.
  if (bound <= 0)
    throw std::runtime_error("testserver: cannot listen on " + std::string(kHost) + ":" + std::to_string(port));

  {
    std::lock_guard lock(impl_->mutex);
    // Left over from an earlier Stop, the flag would make every delay return at once.
    impl_->stopping = false;
  }
  impl_->port = bound;
  impl_->server = std::move(server);
  impl_->thread = std::thread([server = impl_->server.get()] { server->listen_after_bind(); });
  // The socket already listens; wait for the accept loop so that Stop can end it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl_->server->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!impl_->server->is_running()) {
    Stop();
    throw std::runtime_error("testserver: the accept loop did not start");
  }
}

void TestServer::Stop() {
  if (!impl_->server) return;
  {
    std::lock_guard lock(impl_->mutex);
    // Set under the mutex so that a Delay between its check and its sleep cannot miss the
    // notification.
    impl_->stopping = true;
  }
  impl_->stopped.notify_all();
  impl_->server->stop();
  // Idle keep-alive connections would hold httplib's workers for seconds.
  for (int fd : ConnectionSockets(impl_->port, -1)) ::shutdown(fd, SHUT_RDWR);
  // The join waits for the workers too, so it comes after delays are cut short and connections
  // shut down. Routes, counters and records survive and can be read after Stop.
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  impl_->port = 0;
}

int TestServer::Port() const { return impl_->port; }

std::string TestServer::BaseUrl() const { return "http://" + std::string(kHost) + ":" + std::to_string(impl_->port); }

void TestServer::Route(std::string method, std::string path, std::vector<Reply> replies) {
  std::lock_guard lock(impl_->mutex);
  Impl::Key key{std::move(method), std::move(path)};
  // Without this the new replies would start at the old attempt number instead of the first one.
  impl_->attempts.erase(key);
  impl_->routes[key] = Impl::RouteEntry{std::move(replies), nullptr};
}

void TestServer::Route(std::string method, std::string path, std::function<Reply(const RecordedRequest&)> handler) {
  std::lock_guard lock(impl_->mutex);
  Impl::Key key{std::move(method), std::move(path)};
  impl_->attempts.erase(key);
  impl_->routes[key] = Impl::RouteEntry{{}, std::move(handler)};
}

void TestServer::SetChaos(std::uint64_t seed, double faultRate) {
  std::lock_guard lock(impl_->mutex);
  impl_->chaosRate = std::clamp(faultRate, 0.0, 1.0);
  impl_->chaosSeed = seed;
  // Attempt numbers feed the draw and are not reset here, so the same seed set again on a used
  // server can bring other faults.
  impl_->chaos = ChaosCounts{};
}

ChaosCounts TestServer::Chaos() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->chaos;
}

std::vector<RecordedRequest> TestServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  // Returns a copy, because workers may append to the original as soon as the lock is released.
  return impl_->requests;
}

std::vector<RecordedRequest> TestServer::RequestsTo(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> matching;
  for (const auto& r : impl_->requests)
    if (r.path == path) matching.push_back(r);
  return matching;
}

void TestServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

} // namespace testserver
