// The layer's "wsock32.dll" against independent peers on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_winsock.h"
#include "tests/platform/loopback_peer.h"
#include "tests/platform/window_test_support.h"

namespace {

using windowtest::Received;
using windowtest::ReceivedMessage;

// Notifications come as this message, with the socket in wParam and the event and error packed in
// lParam.
constexpr UINT Notification = WM_USER;
// Every event a client socket can report; a listening socket adds FD_ACCEPT.
constexpr LONG ConnectMask = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
constexpr LONG ListenMask = ConnectMask | FD_ACCEPT;

// The module's routines, looked up by name as an application does.
struct Winsock {
// KW_WSOCK32_FUNCTIONS applies the given macro to each routine's return type, name and parameter
// list; here each becomes a function pointer field starting as nullptr.
#define KW_WINSOCK_FIELD(ret, name, params) ret(WINAPI* name) params = nullptr;
  KW_WSOCK32_FUNCTIONS(KW_WINSOCK_FIELD)
#undef KW_WINSOCK_FIELD
};

// Fields stay nullptr if the module does not load or a name is not found, which the tests detect
// before calling.
Winsock LoadWinsock() {
  Winsock routines;
  HMODULE module = LoadLibraryA("WSOCK32.DLL");
  if (module == nullptr) return routines;
#define KW_WINSOCK_LOOK_UP(ret, name, params) \
  routines.name = reinterpret_cast<ret(WINAPI*) params>(reinterpret_cast<void (*)()>(GetProcAddress(module, #name)));
  KW_WSOCK32_FUNCTIONS(KW_WINSOCK_LOOK_UP)
#undef KW_WINSOCK_LOOK_UP
  return routines;
}

// Uses the module's own htons and htonl, so building an address also exercises them.
SOCKADDR_IN Loopback(uint16_t port, const Winsock& ws) {
  SOCKADDR_IN address = {};
  address.sin_family = AF_INET;
  address.sin_port = ws.htons(port);
  address.sin_addr.s_addr = ws.htonl(INADDR_LOOPBACK);
  return address;
}

struct Event {
  LONG event;
  int error;
  // The defaulted equality lets EXPECT_EQ compare events and event lists; the stream operator
  // below prints them on failure.
  bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& event) {
  return out << "{event " << event.event << ", error " << event.error << "}";
}

class WinsockTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ws = LoadWinsock();
    // Checked first, because a failed load leaves every routine null.
    ASSERT_NE(ws.WSAStartup, nullptr);
    WSADATA data;
    ASSERT_EQ(ws.WSAStartup(0x0101, &data), 0);
    window = Create();
  }

  void TearDown() override {
    // Balances the one WSAStartup made by SetUp.
    EXPECT_EQ(ws.WSACleanup(), 0);
    WindowTest::TearDown();
  }

  // The notifications the window received for a socket, in order.
  std::vector<Event> EventsOf(SOCKET socket) const {
    std::vector<Event> events;
    for (const ReceivedMessage& message : Received())
      if (message.message == Notification && message.wParam == socket)
        events.push_back({WSAGETSELECTEVENT(message.lParam), WSAGETSELECTERROR(message.lParam)});
    return events;
  }

  bool Saw(SOCKET socket, LONG event) const {
    for (const Event& seen : EventsOf(socket))
      if (seen.event == event) return true;
    return false;
  }

  // Runs the message loop until the condition holds; false when it still does not after twenty
  // seconds (a guard against a hang, generous for a busy machine).
  bool PumpUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A timer wakes the wait now and then, so that the deadline is seen.
    UINT_PTR wake = SetTimer(nullptr, 0, 50, nullptr);
    bool met = false;
    // met records whether the condition, not the deadline, ended the loop.
    kwtesting::PumpMessages([&] {
      met = condition();
      return met || std::chrono::steady_clock::now() > deadline;
    });
    // Removes the thread timer by the identifier SetTimer returned.
    KillTimer(nullptr, wake);
    return met;
  }

  // A non-blocking socket that notifies the window and is connecting to the port.
  SOCKET ConnectingSocket(uint16_t port) {
    SOCKET socket = ws.socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(socket, INVALID_SOCKET);
    // Selecting before connecting makes the socket non-blocking, so connect answers WSAEWOULDBLOCK
    // and the outcome arrives as FD_CONNECT.
    EXPECT_EQ(ws.WSAAsyncSelect(socket, window, Notification, ConnectMask), 0);
    SOCKADDR_IN address = Loopback(port, ws);
    EXPECT_EQ(ws.connect(socket, reinterpret_cast<SOCKADDR*>(&address), sizeof address), SOCKET_ERROR);
    EXPECT_EQ(ws.WSAGetLastError(), WSAEWOULDBLOCK);
    return socket;
  }

  std::string Receive(SOCKET socket) {
    ULONG waiting = 0;
    // Sizes the buffer to exactly the bytes waiting and expects recv to return all of them; with
    // nothing waiting the result is empty.
    EXPECT_EQ(ws.ioctlsocket(socket, FIONREAD, &waiting), 0);
    std::string bytes(waiting, '\0');
    int got = ws.recv(socket, bytes.data(), static_cast<int>(waiting), 0);
    EXPECT_EQ(got, static_cast<int>(waiting));
    return bytes;
  }

  Winsock ws;
  HWND window = nullptr;
};

TEST(WinsockModuleTest, ExportsEveryRoutineByName) {
  Winsock ws = LoadWinsock();
// Checks one lookup per routine named in the list.
#define KW_CHECK_ROUTINE(ret, name, params) EXPECT_NE(ws.name, nullptr) << #name;
  KW_WSOCK32_FUNCTIONS(KW_CHECK_ROUTINE)
#undef KW_CHECK_ROUTINE
}

TEST(WinsockModuleTest, StartupNegotiatesVersionOneOneAndGuardsTheRoutines) {
  Winsock ws = LoadWinsock();
  // Before any WSAStartup the routines fail with WSANOTINITIALISED and cleanup fails.
  EXPECT_EQ(ws.socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(ws.WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(ws.gethostbyname("localhost"), nullptr);
  EXPECT_EQ(ws.WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(ws.WSACleanup(), SOCKET_ERROR);

  WSADATA data;
  EXPECT_EQ(ws.WSAStartup(0x0000, &data), WSAVERNOTSUPPORTED);
  struct Case {
    WORD requested;
    WORD granted;
  };
  // A request above 1.1 is granted 1.1; each success counts one more start, so three starts here
  // need three cleanups.
  for (Case c : {Case{0x0101, 0x0101}, Case{0x0001, 0x0001}, Case{0x0202, 0x0101}}) {
    ASSERT_EQ(ws.WSAStartup(c.requested, &data), 0);
    EXPECT_EQ(data.wVersion, c.granted) << c.requested;
    EXPECT_EQ(data.wHighVersion, 0x0101);
  }
  SOCKET socket = ws.socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(socket, INVALID_SOCKET);
  // Each start needs its cleanup; the last one closes the sockets left open.
  EXPECT_EQ(ws.WSACleanup(), 0);
  EXPECT_EQ(ws.WSACleanup(), 0);
  EXPECT_EQ(ws.closesocket(socket), 0);
  EXPECT_EQ(ws.WSACleanup(), 0);
  ASSERT_EQ(ws.WSAStartup(0x0101, &data), 0);
  // Left open when the last cleanup runs, so after a new start its handle is unknown.
  SOCKET left = ws.socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(ws.WSACleanup(), 0);
  ASSERT_EQ(ws.WSAStartup(0x0101, &data), 0);
  EXPECT_EQ(ws.closesocket(left), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(ws.WSACleanup(), 0);
}

TEST(WinsockModuleTest, InetAddrReadsEveryDottedForm) {
  Winsock ws = LoadWinsock();
  struct Case {
    const char* text;
    ULONG address;  // host byte order; INADDR_NONE for text that is no address
  };
  // Shorter forms put the last part in the remaining low bytes: 10.1.2 gives 0x0A010002, 65539 is
  // 0x10003 so 10.65539 gives 0x0A010003, and 16909060 is 0x01020304. A leading 0 reads octal, so
  // 017 is 15 and 010 is 8, while 09 is rejected. 16777216 overflows the 24 bits left after one
  // part and 4294967296 overflows 32. Text after a space is ignored, but directly after the digits
  // it is rejected.
  const Case cases[] = {
      {"127.0.0.1", 0x7F000001},     {"10.1.2", 0x0A010002},       {"10.65539", 0x0A010003},
      {"16909060", 0x01020304},      {"0x7f.0.0.1", 0x7F000001},   {"017.0.0.010", 0x0F000008},
      {"1.2.3.4 and more", 0x01020304}, {"0.0.0.0", 0},            {"", INADDR_NONE},
      {"1.2.3.4.5", INADDR_NONE},    {"256.1.1.1", INADDR_NONE},   {"1.2.3.256", INADDR_NONE},
      {"1.16777216", INADDR_NONE},   {"1..2", INADDR_NONE},        {"1.2.3.", INADDR_NONE},
      {"host.example", INADDR_NONE}, {"0x", INADDR_NONE},          {"09.1.1.1", INADDR_NONE},
      {"4294967296", INADDR_NONE},   {"1.2.3.4x", INADDR_NONE},
  };
  // inet_addr returns network order; ntohl turns it back for comparison with the host-order table.
  for (const Case& c : cases) EXPECT_EQ(ws.ntohl(ws.inet_addr(c.text)), c.address) << '"' << c.text << '"';

  EXPECT_EQ(ws.htons(0x1234), 0x3412);
  EXPECT_EQ(ws.htonl(0x01020304), 0x04030201u);
  IN_ADDR address;
  address.s_addr = ws.inet_addr("192.168.0.254");
  EXPECT_STREQ(ws.inet_ntoa(address), "192.168.0.254");
}

TEST_F(WinsockTest, HostNamesResolveWithoutTheNetworkWhereTheyMust) {
  // Names ending in localhost, with or without a trailing dot or a subdomain, and dotted text all
  // resolve to the loopback address.
  for (const char* name : {"localhost", "LOCALHOST.", "printer.localhost", "127.0.0.1"}) {
    HOSTENT* entry = ws.gethostbyname(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->h_addrtype, AF_INET);
    EXPECT_EQ(entry->h_length, 4);
    ASSERT_NE(entry->h_addr_list[0], nullptr);
    ULONG first;
    // Copied out because the list holds char pointers with no alignment promise.
    memcpy(&first, entry->h_addr_list[0], 4);
    EXPECT_EQ(ws.ntohl(first), INADDR_LOOPBACK) << name;
  }
  for (const char* name : {"no-such-host.invalid", "invalid", ""}) {
    EXPECT_EQ(ws.gethostbyname(name), nullptr) << name;
    EXPECT_EQ(ws.WSAGetLastError(), WSAHOST_NOT_FOUND) << name;
  }
  char host[256];
  EXPECT_EQ(ws.gethostname(host, sizeof host), 0);
  EXPECT_GT(strlen(host), 0u);
  // A 1-byte buffer is too small for any name and fails with WSAEFAULT.
  EXPECT_EQ(ws.gethostname(host, 1), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
}

TEST_F(WinsockTest, ConnectNotifiesConnectWriteReadAndCloseInTurn) {
  loopback::Listener listener;
  SOCKET socket = ConnectingSocket(listener.Port());
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(peer.Valid());
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_WRITE); }));
  // FD_CONNECT comes first, then FD_WRITE once the socket can send.
  EXPECT_EQ(EventsOf(socket), (std::vector<Event>{{FD_CONNECT, 0}, {FD_WRITE, 0}}));

  ASSERT_EQ(ws.send(socket, "ping", 4, 0), 4);
  ASSERT_TRUE(peer.WaitForBytes(4));
  EXPECT_EQ(peer.Received(), "ping");

  ASSERT_TRUE(peer.Send("pong"));
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_READ); }));
  EXPECT_EQ(Receive(socket), "pong");

  // The close comes after the data that preceded it has been read.
  ASSERT_TRUE(peer.Send("last"));
  peer.Close();
  // Four events: FD_CONNECT, FD_WRITE, FD_READ for "pong", and a new FD_READ for "last", possible
  // because "pong" was read.
  ASSERT_TRUE(PumpUntil([&] { return EventsOf(socket).size() == 4; }));
  EXPECT_EQ(EventsOf(socket).back(), (Event{FD_READ, 0}));
  EXPECT_EQ(Receive(socket), "last");
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_CLOSE); }));
  EXPECT_EQ(EventsOf(socket).back(), (Event{FD_CLOSE, 0}));
  char byte;
  // recv returning 0 marks an orderly end.
  EXPECT_EQ(ws.recv(socket, &byte, 1, 0), 0) << "the end of the stream";
  EXPECT_EQ(ws.closesocket(socket), 0);
}

TEST_F(WinsockTest, AConnectionRefusedArrivesWithTheConnectNotification) {
  SOCKET socket = ConnectingSocket(loopback::UnusedPort());
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_CONNECT); }));
  // The refusal is carried in the error half of the FD_CONNECT notification.
  EXPECT_EQ(EventsOf(socket), (std::vector<Event>{{FD_CONNECT, WSAECONNREFUSED}}));
  EXPECT_EQ(ws.send(socket, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAENOTCONN);
  ws.closesocket(socket);
}

TEST_F(WinsockTest, ReadIsNotifiedAgainOnlyAfterARecv) {
  loopback::Listener listener;
  SOCKET socket = ConnectingSocket(listener.Port());
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_WRITE); }));
  ASSERT_TRUE(peer.Send("ab"));
  // Events so far: FD_CONNECT, FD_WRITE and FD_READ, three in all.
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_READ); }));

  ASSERT_TRUE(peer.Send("cd"));
  ULONG waiting = 0;
  // Waiting until all four bytes are buffered proves "cd" arrived before the count is checked.
  ASSERT_TRUE(PumpUntil([&] { return ws.ioctlsocket(socket, FIONREAD, &waiting) == 0 && waiting == 4; }));
  // One more pump so a notification already posted would be counted.
  kwtesting::PumpMessages();
  EXPECT_EQ(EventsOf(socket).size(), 3u) << "no second FD_READ before a recv";

  char bytes[4];
  // Reading one byte re-arms FD_READ; "bcd" still waits, so a fourth event follows.
  ASSERT_EQ(ws.recv(socket, bytes, 1, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return EventsOf(socket).size() == 4; }));
  EXPECT_EQ(EventsOf(socket).back(), (Event{FD_READ, 0})) << "data remains after the recv";
  ASSERT_EQ(ws.recv(socket, bytes, 3, 0), 3);
  EXPECT_EQ(std::string(bytes, 3), "bcd");
  ws.closesocket(socket);
}

TEST_F(WinsockTest, AListenerNotifiesEachConnectionAndItsSocketInheritsTheSelection) {
  SOCKET server = ws.socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(ws.WSAAsyncSelect(server, window, Notification, ListenMask), 0);
  // A zeroed address binds to any interface and lets the system choose the port, read back by
  // getsockname.
  SOCKADDR_IN any = {};
  any.sin_family = AF_INET;
  ASSERT_EQ(ws.bind(server, reinterpret_cast<SOCKADDR*>(&any), sizeof any), 0);
  ASSERT_EQ(ws.listen(server, 1), 0);
  SOCKADDR_IN local = {};
  int length = sizeof local;
  ASSERT_EQ(ws.getsockname(server, reinterpret_cast<SOCKADDR*>(&local), &length), 0);
  uint16_t port = ws.ntohs(local.sin_port);
  ASSERT_NE(port, 0);

  loopback::Connection first = loopback::Connection::To(port);
  loopback::Connection second = loopback::Connection::To(port);
  ASSERT_TRUE(first.Valid() && second.Valid());
  ASSERT_TRUE(PumpUntil([&] { return Saw(server, FD_ACCEPT); }));
  kwtesting::PumpMessages();
  // Two connections wait, yet FD_ACCEPT is not repeated until accept is called.
  EXPECT_EQ(EventsOf(server), (std::vector<Event>{{FD_ACCEPT, 0}})) << "one notification until an accept";

  SOCKADDR_IN peer = {};
  length = sizeof peer;
  SOCKET accepted = ws.accept(server, reinterpret_cast<SOCKADDR*>(&peer), &length);
  ASSERT_NE(accepted, INVALID_SOCKET);
  EXPECT_EQ(length, static_cast<int>(sizeof peer));
  EXPECT_EQ(ws.ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
  // After the accept the server notifies again for the second waiting connection, and the accepted
  // socket, carrying the listener's selection, reports FD_WRITE.
  ASSERT_TRUE(PumpUntil([&] { return EventsOf(server).size() == 2 && Saw(accepted, FD_WRITE); }));
  EXPECT_EQ(EventsOf(server).back(), (Event{FD_ACCEPT, 0})) << "the second connection still waits";

  ASSERT_TRUE(first.Send("hi"));
  ASSERT_TRUE(PumpUntil([&] { return Saw(accepted, FD_READ); }));
  EXPECT_EQ(Receive(accepted), "hi");
  ws.closesocket(accepted);
  ws.closesocket(server);
}

TEST_F(WinsockTest, ASendThatWouldBlockIsFollowedByWriteOnceThePeerReads) {
  loopback::Listener listener;
  SOCKET socket = ConnectingSocket(listener.Port());
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_WRITE); }));

  const std::string chunk(65536, 'z');
  size_t sent = 0;
  // Sends 64 KiB chunks until one would block; results may be partial, so each one is counted. The
  // attempt limit bounds the loop.
  for (int attempt = 0; attempt < 4096; attempt++) {
    int result = ws.send(socket, chunk.data(), static_cast<int>(chunk.size()), 0);
    if (result == SOCKET_ERROR) break;
    sent += static_cast<size_t>(result);
  }
  ASSERT_EQ(ws.WSAGetLastError(), WSAEWOULDBLOCK);
  size_t writesBefore = 0;
  // Counts FD_WRITE so far, so only the one that follows the blocked send is awaited.
  for (const Event& event : EventsOf(socket)) writesBefore += event.event == FD_WRITE;

  ASSERT_TRUE(peer.WaitForBytes(sent, 10000));
  EXPECT_EQ(peer.Received().size(), sent);
  // Exactly one more FD_WRITE once the peer has drained everything.
  ASSERT_TRUE(PumpUntil([&] {
    size_t writes = 0;
    for (const Event& event : EventsOf(socket)) writes += event.event == FD_WRITE;
    return writes == writesBefore + 1;
  }));
  // Sending works again after that FD_WRITE.
  EXPECT_GT(ws.send(socket, "more", 4, 0), 0);
  ws.closesocket(socket);
}

TEST_F(WinsockTest, APeerResetArrivesAsCloseWithTheError) {
  loopback::Listener listener;
  SOCKET socket = ConnectingSocket(listener.Port());
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_WRITE); }));
  peer.Close(true);
  ASSERT_TRUE(PumpUntil([&] { return Saw(socket, FD_CLOSE); }));
  // The reset shows as FD_CLOSE carrying WSAECONNRESET rather than 0.
  EXPECT_EQ(EventsOf(socket).back(), (Event{FD_CLOSE, WSAECONNRESET}));
  ws.closesocket(socket);
}

TEST_F(WinsockTest, BlockingSocketsConnectSendAndReceive) {
  loopback::Listener listener;
  // Never selected, so the socket blocks and connect completes before returning 0.
  SOCKET socket = ws.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  SOCKADDR_IN address = Loopback(listener.Port(), ws);
  ASSERT_EQ(ws.connect(socket, reinterpret_cast<SOCKADDR*>(&address), sizeof address), 0);
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(peer.Send("12345"));
  char bytes[8] = {};
  // MSG_PEEK copies two bytes but leaves all five buffered.
  EXPECT_EQ(ws.recv(socket, bytes, 2, MSG_PEEK), 2);
  EXPECT_EQ(ws.recv(socket, bytes, 5, 0), 5) << "the peek left the bytes in place";
  EXPECT_EQ(std::string(bytes, 5), "12345");
  EXPECT_EQ(ws.send(socket, "ok", 2, 0), 2);
  ASSERT_TRUE(peer.WaitForBytes(2));

  SOCKADDR_IN seen = {};
  int length = sizeof seen;
  ASSERT_EQ(ws.getpeername(socket, reinterpret_cast<SOCKADDR*>(&seen), &length), 0);
  EXPECT_EQ(ws.ntohs(seen.sin_port), listener.Port());
  // How value 1 stops sending only; the peer sees its end of stream, and a later send fails with
  // WSAESHUTDOWN.
  EXPECT_EQ(ws.shutdown(socket, 1), 0);
  EXPECT_TRUE(peer.WaitForClose());
  EXPECT_EQ(ws.send(socket, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAESHUTDOWN);
  ws.closesocket(socket);
}

TEST_F(WinsockTest, MisuseFailsWithTheWinsockError) {
  SOCKET socket = ws.socket(AF_INET, SOCK_STREAM, 0);
  SOCKADDR_IN address = Loopback(loopback::UnusedPort(), ws);
  SOCKADDR_IN anyAddress = address;
  anyAddress.sin_addr.s_addr = INADDR_ANY;
  SOCKADDR_IN otherFamily = address;
  otherFamily.sin_family = 23;
  SOCKADDR* name = reinterpret_cast<SOCKADDR*>(&address);
  int length = sizeof address;
  char byte = 0;
  ULONG value = 0;
  // Turns routines that return a SOCKET into the int form the table compares with SOCKET_ERROR.
  auto failed = [](SOCKET result) { return result == INVALID_SOCKET ? SOCKET_ERROR : 0; };
  struct Case {
    const char* what;
    std::function<int()> call;
    int error;
  };
  // Every case runs against the same unbound, unconnected socket, so each one fails on that state
  // or on its own arguments.
  const Case cases[] = {
      {"socket of another family", [&] { return failed(ws.socket(23, SOCK_STREAM, 0)); }, WSAEAFNOSUPPORT},
      {"datagram socket", [&] { return failed(ws.socket(AF_INET, 2, 0)); }, WSAESOCKTNOSUPPORT},
      {"listen unbound", [&] { return ws.listen(socket, 1); }, WSAEINVAL},
      {"getsockname unbound", [&] { return ws.getsockname(socket, name, &length); }, WSAEINVAL},
      {"recv unconnected", [&] { return ws.recv(socket, &byte, 1, 0); }, WSAENOTCONN},
      {"send unconnected", [&] { return ws.send(socket, &byte, 1, 0); }, WSAENOTCONN},
      {"connect to any address",
       [&] { return ws.connect(socket, reinterpret_cast<SOCKADDR*>(&anyAddress), length); }, WSAEADDRNOTAVAIL},
      {"connect with another family",
       [&] { return ws.connect(socket, reinterpret_cast<SOCKADDR*>(&otherFamily), length); }, WSAEAFNOSUPPORT},
      {"connect with a short address", [&] { return ws.connect(socket, name, 8); }, WSAEFAULT},
      {"bind with no address", [&] { return ws.bind(socket, nullptr, length); }, WSAEFAULT},
      {"negative length", [&] { return ws.recv(socket, &byte, -1, 0); }, WSAEFAULT},
      {"unknown ioctl", [&] { return ws.ioctlsocket(socket, 0x1234, &value); }, WSAEINVAL},
      {"select for no window", [&] { return ws.WSAAsyncSelect(socket, nullptr, Notification, FD_READ); }, WSAEINVAL},
      {"accept without listening", [&] { return failed(ws.accept(socket, nullptr, nullptr)); }, WSAEINVAL},
      {"close of no socket", [&] { return ws.closesocket(12345); }, WSAENOTSOCK},
  };
  for (const Case& c : cases) {
    // Cleared first so each case sees only the error its own call set.
    ws.WSASetLastError(0);
    EXPECT_EQ(c.call(), SOCKET_ERROR) << c.what;
    EXPECT_EQ(ws.WSAGetLastError(), c.error) << c.what;
  }

  SOCKADDR_IN any = {};
  any.sin_family = AF_INET;
  ASSERT_EQ(ws.bind(socket, reinterpret_cast<SOCKADDR*>(&any), sizeof any), 0);
  // A second bind on a bound socket fails with WSAEINVAL.
  EXPECT_EQ(ws.bind(socket, reinterpret_cast<SOCKADDR*>(&any), sizeof any), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEINVAL) << "bound twice";
  ASSERT_EQ(ws.WSAAsyncSelect(socket, window, Notification, FD_ACCEPT), 0);
  value = 0;
  // Asks for blocking mode on a socket that now notifies a window, which is refused.
  EXPECT_EQ(ws.ioctlsocket(socket, FIONBIO, &value), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEINVAL) << "a notifying socket stays non-blocking";
  EXPECT_EQ(ws.closesocket(socket), 0);
  // Closing the same handle twice fails the second time with WSAENOTSOCK.
  EXPECT_EQ(ws.closesocket(socket), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAENOTSOCK);
}

}  // namespace
