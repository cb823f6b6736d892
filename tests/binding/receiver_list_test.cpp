#include "binding_test_support.h"

namespace {

using namespace bindingtest;

class ReceiverListTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    for (int32_t label = 0; label < 4; label++) receivers[label] = NewApp(AppReceiver, label);
    owner = RuntimeNewObject(PlainObject);
  }
  void TearDown() override {
    ReceiverListClear(&list);
    for (RuntimeObject* receiver : receivers) {
      EXPECT_EQ(receiver->count, 1) << "every reference the list took is given back";
      RuntimeUnlockObject(receiver);
    }
    RuntimeUnlockObject(owner);
    BindingTest::TearDown();
  }
  std::vector<std::string> Notify(ReceiverNotification notification = ReceiverNotification::Data) {
    Log().clear();
    NotifyReceivers(owner, &list, notification);
    return Log();
  }

  RuntimeObject* receivers[4] = {};
  RuntimeObject* owner = nullptr;
  ReceiverList list = {};
};

// Receivers are called newest first, once per entry; each entry holds a reference; removing
// takes out the first entry of that receiver only.
TEST_F(ReceiverListTest, AddRemoveAndOrder) {
  ReceiverListAdd(&list, receivers[0]);
  ReceiverListAdd(&list, receivers[1]);
  ReceiverListAdd(&list, receivers[0]);
  ReceiverListAdd(&list, nullptr);
  EXPECT_EQ(ReceiverListCount(&list), 3);
  EXPECT_EQ(receivers[0]->count, 3);
  EXPECT_EQ(Notify(), (std::vector<std::string>{"app0 DataChanged", "app1 DataChanged", "app0 DataChanged"}));

  ReceiverListRemove(&list, receivers[0]);
  EXPECT_EQ(receivers[0]->count, 2);
  EXPECT_EQ(Notify(), (std::vector<std::string>{"app1 DataChanged", "app0 DataChanged"}));
  ReceiverListRemove(&list, receivers[2]);  // not listed: nothing happens
  ReceiverListRemove(&list, receivers[0]);
  ReceiverListRemove(&list, receivers[0]);
  EXPECT_EQ(Notify(), std::vector<std::string>{"app1 DataChanged"});

  ReceiverListAdd(&list, receivers[2]);
  ReceiverListClear(&list);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(receivers[1]->count, 1);
  EXPECT_EQ(receivers[2]->count, 1);
  EXPECT_TRUE(Notify().empty());
}

// Each notification calls its own method by name; a receiver without the interface, or whose
// class lacks the method, is passed over.
TEST_F(ReceiverListTest, EachNotificationCallsItsMethod) {
  RuntimeObject* plain = RuntimeNewObject(PlainObject);
  ReceiverListAdd(&list, receivers[0]);
  ReceiverListAdd(&list, plain);
  RuntimeUnlockObject(plain);
  struct Case {
    ReceiverNotification notification;
    const char* logged;
  };
  const Case cases[] = {{ReceiverNotification::Data, "app0 DataChanged"},
                        {ReceiverNotification::Action, "app0 PerformAction"},
                        {ReceiverNotification::Reload, "app0 listDataReload"}};
  for (const Case& c : cases) EXPECT_EQ(Notify(c.notification), std::vector<std::string>{c.logged});
}

// A receiver that removes another receiver, or itself, during the walk: the removed one is not
// called afterwards and nothing freed is touched; one added during the walk waits for the next.
TEST_F(ReceiverListTest, ReceiversChangeTheListDuringTheWalk) {
  for (RuntimeObject* receiver : {receivers[0], receivers[1], receivers[2]}) ReceiverListAdd(&list, receiver);
  // Called first (newest): app2 removes app1, which the walk then skips.
  Reactions() = {&list, receivers[1], receivers[3]};
  EXPECT_EQ(Notify(), (std::vector<std::string>{"app2 DataChanged", "app0 DataChanged"}));
  EXPECT_EQ(Notify(), (std::vector<std::string>{"app3 DataChanged", "app2 DataChanged", "app0 DataChanged"}));

  // The first receiver removes itself: its reference goes while the walk still holds it.
  Reactions() = {&list, receivers[3], nullptr};
  EXPECT_EQ(Notify(), (std::vector<std::string>{"app3 DataChanged", "app2 DataChanged", "app0 DataChanged"}));
  EXPECT_EQ(receivers[3]->count, 1);
  EXPECT_EQ(ReceiverListCount(&list), 2);

  // The last reference to a receiver goes during the walk: it lives until its call is over.
  RuntimeObject* transient = NewApp(AppReceiver, 9);
  ReceiverListAdd(&list, transient);
  RuntimeUnlockObject(transient);
  Reactions() = {&list, transient, nullptr};
  EXPECT_EQ(Notify(), (std::vector<std::string>{"app9 DataChanged", "app2 DataChanged", "app0 DataChanged"}));
  EXPECT_EQ(ReceiverListCount(&list), 2);
}

}  // namespace
