// What a screen reader learns of the window over the accessibility bus (AT-SPI), as Orca would:
// the real window on a display, the bus of a session of its own, the client library screen
// readers use. Run under `xvfb-run dbus-run-session`; without a session bus or a display it
// fails, it does not skip.
#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "portal/simulated/fault_server.h"
#include "portal/simulated/table_pages.h"
#include "support/gbk_literal.h"
#include "support/test_folder.h"

namespace qc::test {
namespace {

// One node of the tree, read once.
struct Node {
  std::string role;
  std::string name;
  std::string description;
  AtspiAccessible* accessible = nullptr;  // a reference of the tree's
};

std::string Take(gchar* text) {
  std::string taken = text != nullptr ? text : "";
  g_free(text);
  return taken;
}

class Tree {
 public:
  explicit Tree(AtspiAccessible* root) { Walk(root, 0); }
  ~Tree() {
    for (const Node& node : nodes_)
      g_object_unref(node.accessible);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  const Node* Find(const std::string& role, const std::string& name) const {
    for (const Node& node : nodes_) {
      if (node.role == role && node.name == name)
        return &node;
    }
    return nullptr;
  }
  std::vector<std::string> Names(const std::string& role) const {
    std::vector<std::string> names;
    for (const Node& node : nodes_) {
      if (node.role == role)
        names.push_back(node.name);
    }
    return names;
  }

 private:
  void Walk(AtspiAccessible* accessible, int depth) {
    Node node;
    node.role = Take(atspi_accessible_get_role_name(accessible, nullptr));
    node.name = Take(atspi_accessible_get_name(accessible, nullptr));
    node.description = Take(atspi_accessible_get_description(accessible, nullptr));
    node.accessible = static_cast<AtspiAccessible*>(g_object_ref(accessible));
    nodes_.push_back(node);
    const gint count = atspi_accessible_get_child_count(accessible, nullptr);
    for (gint i = 0; i < count && depth < 16; ++i) {
      if (AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, nullptr)) {
        Walk(child, depth + 1);
        g_object_unref(child);
      }
    }
  }

  std::vector<Node> nodes_;
};

// The window's program on the display, started after the bus is up: a program connects to the
// bus when it starts or when the bus appears.
class WindowHost {
 public:
  WindowHost(const std::string& portal, const std::filesystem::path& runDir) {
    // Qt's runtime folder, which it would otherwise make in the temporary folder and leave.
    const std::filesystem::path runtime = FreshFolder("qc-screen-reader-runtime");
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
      execl(QC_WINDOW_HOST_PATH, QC_WINDOW_HOST_PATH, portal.c_str(), runDir.c_str(), nullptr);
      _exit(127);
    }
  }
  ~WindowHost() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// The host's application on the bus's desktop, once it is there.
AtspiAccessible* FindApplication() {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  AtspiAccessible* found = nullptr;
  const gint count = atspi_accessible_get_child_count(desktop, nullptr);
  for (gint i = 0; i < count && found == nullptr; ++i) {
    AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (application == nullptr)
      continue;
    if (Take(atspi_accessible_get_name(application, nullptr)) == "qc-window-host")
      found = application;
    else
      g_object_unref(application);
  }
  g_object_unref(desktop);
  return found;
}

// Reads the tree until it satisfies the condition or a minute passes; the last tree read. The
// minute is only for a window that never gets there: on a busy machine start-up alone can take
// several seconds.
std::unique_ptr<Tree> ReadUntil(const WindowHost& host,
                                const std::function<bool(const Tree&)>& condition) {
  std::unique_ptr<Tree> tree;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline && host.Running()) {
    if (AtspiAccessible* application = FindApplication()) {
      tree = std::make_unique<Tree>(application);
      g_object_unref(application);
      if (condition(*tree))
        return tree;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return tree;
}

// Whether the query that shows a city of the simulated table has ended. Its last step writes the
// forecast panel's last text, the last day's night wind, after its last icon transfer; the bus
// is served only while the window's event loop runs, which during a query it does only inside
// its transfers. So once the panel is read with all its texts, no query runs, and a press on a
// row is no longer dropped as input during a query is.
bool QueryEnded(const Tree& tree) {
  constexpr std::size_t kForecastTexts = 4 * 11;  // four days: the date and ten texts each
  const Node* forecast = tree.Find("filler", "未来4天");
  return forecast != nullptr && !forecast->description.empty() &&
         static_cast<std::size_t>(
             std::count(forecast->description.begin(), forecast->description.end(), '\n')) +
                 1 ==
             kForecastTexts;
}

// The start-up query of 岳阳 has ended and its title has reached the screen reader. Names come
// to the reader by change events, apart from the texts read on demand, so each is waited for.
bool YueyangShown(const Tree& tree) {
  return QueryEnded(tree) && tree.Find("label", "岳阳(湖南)") != nullptr;
}

// Holds the portal's answers to city pages until released, as a network as slow as the test
// needs does. Released at the latest when it goes, before the portal that waits on it.
class HeldCityPages {
 public:
  HeldCityPages() : gate_(std::make_shared<Gate>()) {}
  ~HeldCityPages() { Release(); }
  HeldCityPages(const HeldCityPages&) = delete;
  HeldCityPages& operator=(const HeldCityPages&) = delete;

  // The simulated table's pages, each once the gate is open.
  portal::CityPages Pages() const {
    return [gate = gate_, table = portal::TablePages()](const std::string& city) {
      {
        std::unique_lock lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->released; });
      }
      return table(city);
    };
  }
  void Release() {
    {
      const std::lock_guard lock(gate_->mutex);
      gate_->released = true;
    }
    gate_->opened.notify_all();
  }

 private:
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool released = false;
  };
  std::shared_ptr<Gate> gate_;
};

class ScreenReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "no session bus: run under dbus-run-session";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "no display: run under xvfb-run";
    ASSERT_EQ(atspi_init(), 0);
    atspi_set_timeout(5000, 10000);
  }
};

TEST_F(ScreenReader, HearsThePanelsTheRowsAndTheButtonsAndChoosesARow) {
  portal::FaultServer portal(0);
  const std::filesystem::path runDir = FreshFolder("qc-screen-reader");
  // The bus comes up before the program, as on a desktop where a screen reader runs.
  g_object_unref(atspi_get_desktop(0));
  WindowHost host(portal.Host(), runDir);

  // The nearby rows are drawn first, while the query goes on to the icons: a press then would
  // be dropped. The test waits for the query's end.
  const std::unique_ptr<Tree> tree = ReadUntil(host, YueyangShown);
  ASSERT_TRUE(tree != nullptr && YueyangShown(*tree))
      << "the start-up query did not end on the bus";

  // Each panel by its heading, its texts in reading order.
  const Node* today = tree->Find("filler", "今天白天 今天夜间");
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->description.rfind("今天白天\n今天夜间\n", 0), 0u) << today->description;
  EXPECT_NE(tree->Find("filler", "日出日落时间 生活指数"), nullptr);
  EXPECT_NE(tree->Find("filler", "未来4天"), nullptr);
  const Node* rows = tree->Find("list", "最近关注 临近区县");
  ASSERT_NE(rows, nullptr);
  EXPECT_NE(rows->description.find("长沙"), std::string::npos) << rows->description;
  EXPECT_EQ(rows->description.rfind("最近关注\n岳阳\n", 0), 0u) << rows->description;
  const std::vector<std::string> items = tree->Names("list item");
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], "岳阳");
  EXPECT_EQ(items[1], "长沙");
  // The controls that show no text are named after the words on them.
  std::vector<std::string> buttons = tree->Names("push button");
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"搜索", "添加定制", "添加定制", "添加定制"}));
  EXPECT_NE(tree->Find("text", "搜索"), nullptr);

  // Choosing the nearby row through the bus is a press on it: its city is queried and shown.
  const Node* nearby = tree->Find("list item", "长沙");
  ASSERT_NE(nearby, nullptr);
  AtspiAction* action = atspi_accessible_get_action_iface(nearby->accessible);
  ASSERT_NE(action, nullptr);
  ASSERT_GE(atspi_action_get_n_actions(action, nullptr), 1);
  EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
  g_object_unref(action);
  auto chosen = [](const Tree& tree) {
    return tree.Find("label", "长沙(湖南)") != nullptr && QueryEnded(tree);
  };
  const std::unique_ptr<Tree> after = ReadUntil(host, chosen);
  ASSERT_TRUE(after != nullptr && chosen(*after));
  // The chosen city joins the recent rows.
  const Node* recent = after->Find("list", "最近关注 临近区县");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->description.rfind("最近关注\n岳阳\n长沙\n", 0), 0u) << recent->description;
}

// The whole text of a node that has one, as a screen reader reads it.
std::string TextOf(const Node& node) {
  AtspiText* text = atspi_accessible_get_text_iface(node.accessible);
  if (text == nullptr)
    return "<no text>";
  std::string taken = Take(atspi_text_get_text(text, 0, -1, nullptr));
  g_object_unref(text);
  return taken;
}

// A press on a row reaches the window over the bus while its start-up query waits for the page:
// it does nothing then, and the search box stays as the query left it.
TEST_F(ScreenReader, APressWhileAQueryWaitsChangesNothing) {
  HeldCityPages held;
  portal::FaultServer portal(portal::FaultServerOptions{.pages = held.Pages()});
  const std::filesystem::path runDir = FreshFolder("qc-screen-reader");
  std::ofstream(runDir / "Configuration.ini", std::ios::binary)
      << Gbk("[关注数]\r\nA=2\r\n[最近关注]\r\n1=岳阳\r\n2=长沙\r\n");
  g_object_unref(atspi_get_desktop(0));
  WindowHost host(portal.Host(), runDir);

  auto listed = [](const Tree& tree) { return tree.Find("list item", "长沙") != nullptr; };
  const std::unique_ptr<Tree> tree = ReadUntil(host, listed);
  ASSERT_TRUE(tree != nullptr && listed(*tree)) << "the window did not reach the bus";
  ASSERT_EQ(tree->Find("label", "岳阳(湖南)"), nullptr) << "the query did not wait";
  AtspiAction* action =
      atspi_accessible_get_action_iface(tree->Find("list item", "长沙")->accessible);
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
  g_object_unref(action);
  // The press arrives as a posted event; the window delivers it before it answers the next
  // call over the bus, so by the time the box is read the press has been handled.
  const Node* box = tree->Find("text", "搜索");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(*box), "");
  held.Release();

  const std::unique_ptr<Tree> after = ReadUntil(host, YueyangShown);
  ASSERT_TRUE(after != nullptr && YueyangShown(*after)) << "the start-up query did not end";
  EXPECT_EQ(TextOf(*after->Find("text", "搜索")), "");
  EXPECT_EQ(portal.CityRequests(), std::vector<std::string>{Gbk("岳阳")});
}

}  // namespace
}  // namespace qc::test
