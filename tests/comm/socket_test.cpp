// Sockets against independent peers on the loopback interface.
#include "comm/socket_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "comm/socket_engine.h"
#include "core/field_accessors.h"
#include "core/object_model.h"
#include "tests/comm/comm_test_support.h"
#include "tests/platform/loopback_peer.h"

namespace {

using commtest::PumpUntil;
using commtest::RaisedOn;
using commtest::WasRaised;

// Each name is an object with a fixed address, as Record's template argument needs, and is also
// the text recorded when that event is raised.
inline constexpr char Connected[] = "Connected";
inline constexpr char DataAvailable[] = "DataAvailable";
inline constexpr char Error[] = "Error";
inline constexpr char SendComplete[] = "SendComplete";

// Copies by length so zero bytes survive, then releases the string; each call consumes the
// reference it was given.
std::string Text(RuntimeString* text) {
  std::string bytes(StringCText(text), static_cast<size_t>(StringLength(text)));
  StringRelease(text);
  return bytes;
}

// A handler that closes its socket while events are still pending.
int32_t CloseOnConnected(RuntimeObject* socket) {
  // A name unlike the traced ones shows in the record that this handler, and no traced one, ran.
  commtest::Raised().emplace_back(socket, "Connected, closing");
  socketClose(socket);
  return 0;
}

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSocketClass();
    // Both classes live in statics, so they are defined once and then shared by every test.
    if (tracedClass == nullptr) {
      tracedClass = DefineBuiltInClass("TracedSocket", FindClassByName("Socket"), sizeof(SocketObject));
      commtest::AddHandler(tracedClass, "Connected", commtest::Record<Connected>);
      commtest::AddHandler(tracedClass, "DataAvailable", commtest::Record<DataAvailable>);
      commtest::AddHandler(tracedClass, "Error", commtest::Record<Error>);
      commtest::AddHandler(tracedClass, "SendComplete", commtest::Record<SendComplete>);
      // Handlers of a superclass come first, so the closing socket is not a traced one.
      closingClass = DefineBuiltInClass("ClosingSocket", FindClassByName("Socket"), sizeof(SocketObject));
      // The closing class records DataAvailable and SendComplete as well, so any event raised
      // after the close would show in its record; it has no Error handler.
      commtest::AddHandler(closingClass, "Connected", CloseOnConnected);
      commtest::AddHandler(closingClass, "DataAvailable", commtest::Record<DataAvailable>);
      commtest::AddHandler(closingClass, "SendComplete", commtest::Record<SendComplete>);
    }
    // The record is static, so each test starts it empty.
    commtest::Raised().clear();
  }

  void TearDown() override {
    // Sockets are unlocked before the strings lent to them are released; the pump afterwards
    // handles what their closing posted before the next test starts.
    for (RuntimeObject* socket : sockets_) RuntimeUnlockObject(socket);
    for (RuntimeString* text : strings_) StringRelease(text);
    kwtesting::PumpMessages();
  }

  // A string that the test lends to the services.
  RuntimeString* Temporary(const std::string& bytes) {
    // The string stays alive until TearDown, however long the socket holds on to it.
    strings_.push_back(StringFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    return strings_.back();
  }

  RuntimeObject* NewSocket(ClassRecord* classRecord = nullptr) {
    sockets_.push_back(NewInstance(classRecord ? classRecord : tracedClass));
    return sockets_.back();
  }

  // A socket connected to the listener, with the listener's side of the connection.
  RuntimeObject* ConnectedSocket(loopback::Listener& listener, loopback::Connection* peer) {
    RuntimeObject* socket = NewSocket();
    // The peer is accepted before the loop runs, and the helper returns only once Connected has
    // been raised.
    socketDirectConnect(socket, Temporary("127.0.0.1"), listener.Port());
    *peer = listener.Accept();
    EXPECT_TRUE(peer->Valid());
    EXPECT_TRUE(PumpUntil([&] { return WasRaised(socket, Connected); }));
    return socket;
  }

  static ClassRecord* tracedClass;
  static ClassRecord* closingClass;
  std::vector<RuntimeObject*> sockets_;
  std::vector<RuntimeString*> strings_;
};

ClassRecord* SocketTest::tracedClass;
ClassRecord* SocketTest::closingClass;

TEST_F(SocketTest, DataWrittenBeforeTheConnectionWaitsAndEventsComeInTheirOrder) {
  loopback::Listener listener;
  RuntimeObject* socket = NewSocket();
  // Connect uses the address and port fields; a name such as localhost is resolved, not only a
  // numeric address.
  stringSetter(socket, offsetof(SocketObject, address), Temporary("localhost"));
  reinterpret_cast<SocketObject*>(socket)->port = listener.Port();
  SocketConnect(socket);
  // Written before the connection exists, the data waits and is sent once connected, so Connected
  // comes before SendComplete.
  SocketWrite(socket, Temporary("hello"));
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(peer.Valid());
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, SendComplete); }));
  EXPECT_EQ(RaisedOn(socket), (std::vector<std::string>{Connected, SendComplete}));
  ASSERT_TRUE(peer.WaitForBytes(5));
  EXPECT_EQ(peer.Received(), "hello");

  ASSERT_TRUE(peer.Send("world"));
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, DataAvailable); }));
  // All three bits are set because connecting, sending and receiving have each happened since the
  // socket was made.
  EXPECT_EQ(socketGetEvents(socket), SocketConnectedBit | SocketDataReceivedBit | SocketSendBufferEmptiedBit);
  EXPECT_EQ(socketGetEvents(socket), 0) << "taking the events clears them";
  EXPECT_EQ(Text(socketLookahead(socket, 0)), "world");
  EXPECT_EQ(Text(socketLookahead(socket, 0)), "world") << "looking ahead leaves the data";
  // Reads take from the front: 3 of 5 gives "wor", 100 gives the remaining "ld", and then there is
  // nothing, which is null.
  EXPECT_EQ(Text(socketRead(socket, 3)), "wor");
  EXPECT_EQ(Text(socketRead(socket, 100)), "ld") << "a larger count takes what there is";
  EXPECT_EQ(socketRead(socket, 5), nullptr) << "nothing left: the empty string";
  EXPECT_EQ(SocketReadAll(socket), nullptr);
  EXPECT_EQ(socketLastErrorCode(socket, 0), 0);
  EXPECT_FALSE(socketPPPStatus(socket, 0));
}

TEST_F(SocketTest, FailedConnectsSetTheirCodeAndRaiseErrorOnly) {
  struct Case {
    const char* what;
    std::string address;
    int32_t port;
  };
  const Case cases[] = {
      {"a name that does not resolve", "no-such-host.invalid", 80},
      {"a refused connection", "127.0.0.1", loopback::UnusedPort()},
  };
  for (const Case& c : cases) {
    RuntimeObject* socket = NewSocket();
    socketDirectConnect(socket, Temporary(c.address), c.port);
    ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, Error); })) << c.what;
    EXPECT_EQ(socketLastErrorCode(socket, 0), SocketConnectError) << c.what;
    // A failed connect raises Error and nothing else.
    EXPECT_EQ(RaisedOn(socket), (std::vector<std::string>{Error})) << c.what;
  }
}

TEST_F(SocketTest, AConnectWithoutAnAnswerEndsWhenItsTimerRunsOut) {
  loopback::Listener listener;
  RuntimeObject* socket = NewSocket();
  socketDirectConnect(socket, Temporary("127.0.0.1"), listener.Port());
  // The 30-second timer's message, ahead of the connect notification.
  HWND hidden = nullptr;
  // Finds the socket's hidden window by its class name; if several match, the last one listed is
  // used.
  for (const kwtesting::WindowDescription& window : kwtesting::ListWindows())
    if (window.className == "KWSocketClass") hidden = window.handle;
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(IsWindowVisible(hidden));
  // Posting the timer's message before the loop runs queues it ahead of the connect notification,
  // so the attempt ends as if its timer had run out.
  PostMessageA(hidden, WM_TIMER, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, Error); }));
  EXPECT_EQ(socketLastErrorCode(socket, 0), SocketConnectError);
  // Settle delivers anything still queued, so a late Connected would show in the record below.
  commtest::Settle();
  EXPECT_EQ(RaisedOn(socket), (std::vector<std::string>{Error}));
  EXPECT_FALSE(IsWindow(hidden)) << "the attempt's window is gone";
}

TEST_F(SocketTest, APeerThatClosesRaisesErrorAndLeavesItsLastDataReadable) {
  loopback::Listener listener;
  loopback::Connection peer;
  RuntimeObject* socket = ConnectedSocket(listener, &peer);
  ASSERT_TRUE(peer.Send("goodbye"));
  peer.Close();
  // The peer's close raises Error with the closed code, yet the bytes sent before it were raised
  // as DataAvailable and remain readable.
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, Error); }));
  EXPECT_EQ(socketLastErrorCode(socket, 0), SocketClosedError);
  EXPECT_TRUE(WasRaised(socket, DataAvailable));
  EXPECT_EQ(Text(SocketReadAll(socket)), "goodbye");
}

// The peer's side of the large transfers runs on a thread of its own, as a real peer would, while
// the test's thread runs the loop. Closing the socket ends a transfer that the test gave up on.
TEST_F(SocketTest, LargeTransfersArriveWholeInBothDirections) {
  loopback::Listener listener;
  loopback::Connection peer;
  RuntimeObject* socket = ConnectedSocket(listener, &peer);
  std::string outgoing(3 * 1024 * 1024 + 17, '\0');
  // The pattern repeats every 251 bytes, which is not a power of two, so a chunk lost or repeated
  // at a buffer boundary changes the bytes compared.
  for (size_t index = 0; index < outgoing.size(); index++) outgoing[index] = static_cast<char>(index * 7 % 251);
  // The peer reads on its own thread so that it keeps draining system buffers while this thread
  // runs the loop; it is joined before any assertion can return.
  std::thread reader([&] { peer.WaitForBytes(outgoing.size(), 10000); });
  SocketWrite(socket, Temporary(outgoing));
  bool sent = PumpUntil([&] { return WasRaised(socket, SendComplete); });
  reader.join();
  ASSERT_TRUE(sent);
  EXPECT_TRUE(peer.Received() == outgoing);

  std::string incoming(700 * 1024, '\0');
  for (size_t index = 0; index < incoming.size(); index++) incoming[index] = static_cast<char>(index * 13 % 253);
  std::thread sender([&] { peer.Send(incoming); });
  // Partial reads take from the front while the rest is still arriving.
  std::string taken;
  bool received = PumpUntil([&] {
    while (RuntimeString* piece = socketRead(socket, 4096)) taken += Text(piece);
    return taken.size() == incoming.size();
  });
  // Closing ends a transfer left unfinished, so that the sender thread's Send returns and the join
  // does not hang.
  if (!received) socketClose(socket);
  sender.join();
  ASSERT_TRUE(received);
  EXPECT_TRUE(taken == incoming);
}

TEST_F(SocketTest, UnreadDataStopsAtItsLimitAndTheRestFollowsOnceRead) {
  loopback::Listener listener;
  loopback::Connection peer;
  RuntimeObject* socket = ConnectedSocket(listener, &peer);
  SocketEngine* engine = reinterpret_cast<SocketObject*>(socket)->engine;
  // The flood is 4 MiB more than the unread limit, so the socket must stop taking data while the
  // rest waits in the peer's and the system's buffers.
  std::string flood(SocketEngine::MaximumUnread + 4 * 1024 * 1024, '\0');
  for (size_t index = 0; index < flood.size(); index++) flood[index] = static_cast<char>(index % 241);
  std::thread sender([&] { peer.Send(flood); });
  size_t largest = 0;
  // The largest unread size is tracked on every pass, to show below that the limit is never
  // passed.
  bool full = PumpUntil([&] {
    largest = std::max(largest, engine->UnreadSize());
    return engine->UnreadSize() == SocketEngine::MaximumUnread;
  });
  commtest::Settle();
  EXPECT_EQ(engine->UnreadSize(), SocketEngine::MaximumUnread) << "the rest waits in the system";

  std::string taken;
  // Reading is only tried once the limit was reached; each 1 MiB read frees room for the waiting
  // data to follow.
  bool received = full && PumpUntil([&] {
    largest = std::max(largest, engine->UnreadSize());
    taken += Text(socketRead(socket, 1024 * 1024));
    return taken.size() == flood.size();
  });
  if (!received) socketClose(socket);
  sender.join();
  ASSERT_TRUE(full);
  ASSERT_TRUE(received);
  EXPECT_LE(largest, SocketEngine::MaximumUnread);
  EXPECT_TRUE(taken == flood);
}

TEST_F(SocketTest, AListenerTakesOneClientAndKnowsItsAddress) {
  // A socket listens on a free port; the first client to connect raises Connected on the listening
  // socket itself.
  uint16_t port = loopback::UnusedPort();
  RuntimeObject* server = NewSocket();
  reinterpret_cast<SocketObject*>(server)->port = port;
  SocketListen(server);
  ASSERT_EQ(socketLastErrorCode(server, 0), 0);
  loopback::Connection client = loopback::Connection::To(port);
  ASSERT_TRUE(client.Valid());
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(server, Connected); }));
  EXPECT_EQ(Text(socketRemoteAddressGetter(server, 0)), "127.0.0.1");
  EXPECT_EQ(Text(socketLocalAddressGetter(server, 0)), "127.0.0.1");

  ASSERT_TRUE(client.Send("question"));
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(server, DataAvailable); }));
  EXPECT_EQ(Text(SocketReadAll(server)), "question");
  SocketWrite(server, Temporary("answer"));
  ASSERT_TRUE(client.WaitForBytes(6));
  EXPECT_EQ(client.Received(), "answer");

  // The listening socket was replaced by the connection: nothing else is accepted.
  EXPECT_FALSE(loopback::Connection::To(port).Valid());
}

TEST_F(SocketTest, ListeningOnAPortInUseFails) {
  loopback::Listener taken;
  RuntimeObject* server = NewSocket();
  reinterpret_cast<SocketObject*>(server)->port = taken.Port();
  // Listening fails at once and sets its code, but Error is raised only when the socket is polled.
  SocketListen(server);
  EXPECT_EQ(socketLastErrorCode(server, 0), SocketConnectError);
  socketPoll(server);
  EXPECT_EQ(RaisedOn(server), (std::vector<std::string>{Error}));
}

TEST_F(SocketTest, AfterACloseTheSameSocketConnectsAgain) {
  loopback::Listener first;
  loopback::Connection peer;
  RuntimeObject* socket = ConnectedSocket(first, &peer);
  ASSERT_TRUE(peer.Send("unread"));
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, DataAvailable); }));
  // Closing with "unread" still buffered drops it, and the peer sees the connection end.
  socketClose(socket);
  EXPECT_TRUE(peer.WaitForClose());
  EXPECT_EQ(socketLookahead(socket, 0), nullptr) << "closing drops what was not read";

  // The record is cleared, so that only events from the second connection are checked.
  commtest::Raised().clear();
  loopback::Listener second;
  socketDirectConnect(socket, Temporary("127.0.0.1"), second.Port());
  loopback::Connection secondPeer = second.Accept();
  ASSERT_TRUE(PumpUntil([&] { return WasRaised(socket, Connected); }));
  SocketWrite(socket, Temporary("again"));
  ASSERT_TRUE(secondPeer.WaitForBytes(5));
  EXPECT_EQ(secondPeer.Received(), "again");
}

TEST_F(SocketTest, AHandlerThatClosesItsSocketEndsTheRemainingEvents) {
  loopback::Listener listener;
  RuntimeObject* socket = NewSocket(closingClass);
  socketDirectConnect(socket, Temporary("127.0.0.1"), listener.Port());
  // Data queued before the connection would raise SendComplete, and any bytes from the peer
  // DataAvailable; the handler's close on Connected must stop both.
  SocketWrite(socket, Temporary("queued"));
  loopback::Connection peer = listener.Accept();
  ASSERT_TRUE(PumpUntil([&] { return !RaisedOn(socket).empty(); }));
  commtest::Settle();
  // After Settle has delivered everything queued, only the closing handler's entry remains.
  EXPECT_EQ(RaisedOn(socket), (std::vector<std::string>{"Connected, closing"}));
  EXPECT_TRUE(peer.WaitForClose());
}

TEST_F(SocketTest, ASocketLetGoClosesItsConnection) {
  loopback::Listener listener;
  loopback::Connection peer;
  RuntimeObject* socket = ConnectedSocket(listener, &peer);
  // Taken out of sockets_ so that TearDown does not unlock it a second time; this unlock drops the
  // last reference.
  sockets_.pop_back();
  RuntimeUnlockObject(socket);
  EXPECT_TRUE(peer.WaitForClose());
  // Releasing the socket also ends its engine, so none is left.
  EXPECT_EQ(SocketEngine::Newest(), nullptr);
}

}  // namespace
