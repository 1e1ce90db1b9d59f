// The ping, traceroute, whois and host lookup windows, driven offscreen: scripted services for
// the workers, real probes in namespaces (as root), a whois server of the test on loopback and
// the system's name service for localhost.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "gui/host_lookup_window.h"
#include "gui/ping_window.h"
#include "gui/traceroute_window.h"
#include "gui/whois_window.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_result_list.h"
#include "gui/worker_pool.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "platform/name_service.h"
#include "platform/tool_platform.h"
#include "../platform/tool_namespaces.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "tools/ipv4_text.h"
#include "tools/result_list.h"
#include "tools/tool_rows.h"

namespace corvane::gui {
namespace {

using test::findAction;
using test::findWidget;

// The texts of the list, row by row, cells joined by tabs.
std::vector<std::string> rowsOf(const ToolResultList& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        std::string line;
        for (int c = 0; c < 4; ++c) {
            if (c) line += '\t';
            line += list.topLevelItem(r)->text(c).toStdString();
        }
        out.push_back(line);
    }
    return out;
}

// Closes the next message box that opens and notes its text.
struct MessageCatcher {
    QString text;
    QTimer timer;
    MessageCatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(20);
    }
};

ProbeRecord answered(ProbeRecord r, std::uint8_t type, Ipv4 from, std::int32_t rtt) {
    r.answerType = type;
    r.responder = from;
    r.roundTrip = rtt;
    return r;
}

// Names resolve from a table; probes answer from a function and can be held at one time-to-live.
struct ScriptedServices {
    std::function<void(ProbeRecord&)> answer;
    std::mutex mutex;
    std::condition_variable cv;
    bool holding = false;
    std::atomic<int> holdAt{-1};

    ToolServices services() {
        ToolServices s;
        s.resolve = [](const std::string& name) -> std::optional<Ipv4> {
            if (name == "far.test") return 0x0A000063;
            return parseDotted(name);
        };
        s.reverse = [](Ipv4 a) -> std::optional<std::string> {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if ((a & 0xFF) == 2) return std::nullopt;
            return "hop" + std::to_string(a & 0xFF) + ".test";
        };
        s.probe = [this](ProbeRecord& r) {
            if (r.timeToLive == holdAt) {
                std::unique_lock lock(mutex);
                holding = true;
                cv.notify_all();
                cv.wait(lock, [&] { return holdAt.load() < 0; });
                holding = false;
            }
            answer(r);
        };
        return s;
    }
    void release() {
        std::lock_guard lock(mutex);
        holdAt = -1;
        cv.notify_all();
    }
};

TEST(PingWindow, PingsListsTriesAveragesAndCopiesTheList) {
    SettingsStore settings;
    writeText(settings, kSectionPing, "Item1", "older.test");
    ScriptedServices script;
    int tries = 0;
    script.answer = [&](ProbeRecord& r) {
        ++tries;
        if (tries == 2) return;  // no answer
        r = answered(r, kIcmpEchoReply, r.destination, tries == 1 ? 10 : 11);
    };
    auto* w = new PingWindow(settings, script.services());
    w->show();
    EXPECT_EQ(w->statusText(0), "Idle");
    findWidget<QLineEdit>(*w, "countBox")->setText("3");
    w->startWith("far.test");
    ASSERT_TRUE(test::waitFor([&] { return w->statusText(0) == "Ping Complete."; })) << w->statusText(0).toStdString();
    EXPECT_EQ(findWidget<QPushButton>(*w, "pingButton")->text(), "Ping");
    EXPECT_EQ(rowsOf(*findWidget<ToolResultList>(*w, "resultList")),
              (std::vector<std::string>{"1\t10.0.0.99\t10 ms\tHost is alive",
                                        "2\t - - - \t - - - \tError: No response from host",
                                        "3\t10.0.0.99\t11 ms\tHost is alive"}));
    EXPECT_EQ(w->statusText(1), "Average Roundtrip Time = 10.50 ms");
    EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->itemText(0), "far.test");
    EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->itemText(1), "older.test");

    findWidget<QToolButton>(*w, "copyButton")->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "1\t10.0.0.99\t10 ms\tHost is alive\t\r\n2\t - - - \t - - - \tError: No response from host\t\r\n"
              "3\t10.0.0.99\t11 ms\tHost is alive\t\r\n");
    findWidget<ToolResultList>(*w, "resultList")->setColumnWidth(1, 140);
    EXPECT_TRUE(test::saveScreenshot(*w, QStringLiteral("ping-window.png")));
    w->close();
    EXPECT_EQ(readText(settings, kSectionPing, "Item1", "", 255), "far.test");
    EXPECT_EQ(readText(settings, kSectionPing, "Item2", "", 255), "older.test");
    EXPECT_EQ(readText(settings, kKeyPingNumberOfTimes), "3");
    EXPECT_EQ(readInt(settings, kKeyPingColumns[1]), 140);
}

TEST(PingWindow, AHostThatDoesNotResolveShowsTheMessage) {
    SettingsStore settings;
    ScriptedServices script;
    script.answer = [](ProbeRecord&) {};
    auto* w = new PingWindow(settings, script.services());
    w->show();
    MessageCatcher catcher;
    w->startWith("nowhere");
    ASSERT_TRUE(test::waitFor([&] { return w->statusText(0) == "Host lookup failed."; }));
    EXPECT_TRUE(test::waitFor([&] { return catcher.text == "Hostname not found"; }));
    EXPECT_EQ(findWidget<ToolResultList>(*w, "resultList")->topLevelItemCount(), 0);
    EXPECT_EQ(findWidget<QPushButton>(*w, "pingButton")->text(), "Ping");
    w->close();
}

TEST(TracerouteWindow, TracesFillsHostNamesAndRefusesToCloseWhileTracing) {
    SettingsStore settings;
    ScriptedServices script;
    script.answer = [](ProbeRecord& r) {
        if (r.timeToLive == 2) return;  // a router that does not answer
        const Ipv4 hop = 0x0A000000u | static_cast<Ipv4>(r.timeToLive);
        r = answered(r, r.timeToLive == 4 ? kIcmpEchoReply : kIcmpTimeExceeded, hop, r.timeToLive);
    };
    script.holdAt = 3;
    auto* w = new TracerouteWindow(settings, script.services());
    w->show();
    w->startWith("10.0.0.4");
    ASSERT_TRUE(test::waitFor([&] {
        std::lock_guard lock(script.mutex);
        return script.holding && findWidget<QPushButton>(*w, "traceButton")->text() == "Abort";
    }));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    script.release();
    ASSERT_TRUE(test::waitFor([&] { return w->statusText() == "Trace complete: Destination reached after 4 hops"; }))
        << w->statusText().toStdString();
    EXPECT_EQ(findWidget<QPushButton>(*w, "traceButton")->text(), "Trace Route to Host");
    // The host names arrive in any order, some after the trace is complete.
    const std::vector<std::string> expected{"1\t1 ms\t10.0.0.1\thop1.test", "2\t*\t* no response *\t - - - ",
                                            "3\t3 ms\t10.0.0.3\thop3.test", "4\t4 ms\t10.0.0.4\thop4.test"};
    EXPECT_TRUE(test::waitFor([&] { return rowsOf(*findWidget<ToolResultList>(*w, "resultList")) == expected; }));
    EXPECT_EQ(rowsOf(*findWidget<ToolResultList>(*w, "resultList")), expected);
    findWidget<QToolButton>(*w, "copyButton")->click();
    EXPECT_EQ(QApplication::clipboard()->text().count("\t\r\n"), 4);
    EXPECT_TRUE(test::saveScreenshot(*w, QStringLiteral("traceroute-window.png")));
    QPointer<TracerouteWindow> gone(w);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(test::waitFor([&] { return gone.isNull(); }));
    EXPECT_EQ(readText(settings, kSectionTraceRoute, "Item1", "", 255), "10.0.0.4");
}

// Real probes through a router in namespaces: a ping of the far host and a trace to it.
TEST(ToolWindowsLive, PingAndTracerouteThroughARouter) {
    if (!tooltest::isRoot()) GTEST_SKIP() << "namespaces need root";
    tooltest::RoutedPath path("gw");
    ASSERT_TRUE(path.ok()) << path.failedStep;
    ASSERT_TRUE(path.source.enter());
    SettingsStore settings;
    ProbeOptions quick;
    quick.wait = std::chrono::milliseconds(1000);
    quick.limit = std::chrono::milliseconds(2000);

    auto* ping = new PingWindow(settings, platformToolServices(quick));
    ping->show();
    findWidget<QLineEdit>(*ping, "countBox")->setText("2");
    ping->startWith("10.201.2.2");
    auto* trace = new TracerouteWindow(settings, platformToolServices(quick));
    trace->show();
    trace->startWith("10.201.2.2");
    path.source.leave();  // the workers started inside and stay there

    ASSERT_TRUE(test::waitFor([&] { return ping->statusText(0) == "Ping Complete."; }, 15000));
    const auto pings = rowsOf(*findWidget<ToolResultList>(*ping, "resultList"));
    ASSERT_EQ(pings.size(), 2u);
    for (const std::string& row : pings) EXPECT_NE(row.find("\t10.201.2.2\t"), std::string::npos) << row;
    EXPECT_NE(pings[0].find("Host is alive"), std::string::npos);
    EXPECT_TRUE(ping->statusText(1).startsWith("Average Roundtrip Time = "));

    ASSERT_TRUE(test::waitFor([&] { return trace->statusText() == "Trace complete: Destination reached after 2 hops"; },
                          15000))
        << trace->statusText().toStdString();
    const auto hops = rowsOf(*findWidget<ToolResultList>(*trace, "resultList"));
    ASSERT_EQ(hops.size(), 2u);
    EXPECT_NE(hops[0].find("\t10.201.1.2\t"), std::string::npos) << hops[0];
    EXPECT_NE(hops[1].find("\t10.201.2.2\t"), std::string::npos) << hops[1];
    EXPECT_TRUE(test::waitFor([&] { return !trace->worker().running(); }));
    ping->close();
    trace->close();
    QCoreApplication::processEvents();
}

// A whois server on loopback: answers each connection with the given pieces, or stays silent.
class LoopbackWhois {
public:
    LoopbackWhois(std::vector<std::string> pieces, bool silent = false) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this, pieces = std::move(pieces), silent] {
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            char buf[256];
            std::string got;
            while (got.find("\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);
                query_ = got;
            }
            if (silent) {
                ::recv(c, buf, sizeof buf, 0);
            } else {
                for (const std::string& p : pieces) {
                    ::send(c, p.data(), p.size(), MSG_NOSIGNAL);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
            ::close(c);
        });
    }
    ~LoopbackWhois() {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::string query() {
        std::lock_guard lock(mutex_);
        return query_;
    }
    std::uint16_t port = 0;

private:
    int listener_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::string query_;
};

// Types the text into the box's line and presses Enter there.
void typeAndEnter(HistoryComboBox* box, const QString& text) {
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

TEST(ToolWindows, EnterInTheAddressBoxStartsTheToolAndNeverStopsIt) {
    SettingsStore settings;
    ScriptedServices script;
    script.answer = [](ProbeRecord& r) { r = answered(r, kIcmpEchoReply, r.destination, 1); };

    // Ping: Enter starts it; an Enter while it runs (held at the probe) leaves it running.
    script.holdAt = kPingTimeToLive;
    auto* ping = new PingWindow(settings, script.services());
    ping->show();
    findWidget<QLineEdit>(*ping, "countBox")->setText("1");
    typeAndEnter(findWidget<HistoryComboBox>(*ping, "hostBox"), QStringLiteral("10.0.0.7"));
    ASSERT_TRUE(test::waitFor([&] {
        std::lock_guard lock(script.mutex);
        return script.holding;
    }));
    QTest::keyClick(findWidget<HistoryComboBox>(*ping, "hostBox")->lineEdit(), Qt::Key_Return);
    script.release();
    ASSERT_TRUE(test::waitFor([&] { return ping->statusText(0) == "Ping Complete."; })) << ping->statusText(0).toStdString();
    EXPECT_EQ(rowsOf(*findWidget<ToolResultList>(*ping, "resultList")), (std::vector<std::string>{"1\t10.0.0.7\t1 ms\tHost is alive"}));
    ping->close();

    // Trace Route.
    auto* trace = new TracerouteWindow(settings, script.services());
    trace->show();
    typeAndEnter(findWidget<HistoryComboBox>(*trace, "hostBox"), QStringLiteral("10.0.0.4"));
    ASSERT_TRUE(test::waitFor([&] { return trace->statusText() == "Trace complete: Destination reached after 1 hops"; }))
        << trace->statusText().toStdString();
    trace->close();

    // Host lookup.
    auto* lookup = new HostLookupWindow(settings, lookupHost);
    lookup->show();
    typeAndEnter(findWidget<HistoryComboBox>(*lookup, "hostBox"), QStringLiteral("localhost"));
    ASSERT_TRUE(test::waitFor([&] { return !lookup->lookingUp() && findWidget<QLineEdit>(*lookup, "officialNameBox")->text() == "localhost"; }));
    lookup->close();

    // Whois.
    LoopbackWhois server({"answer\n"});
    writeText(settings, kKeyWhoisServers[0], "127.0.0.1:" + std::to_string(server.port));
    writeInt(settings, kKeyWhoisSelectedServer, 0);
    auto* whois = new WhoisWindow(settings);
    whois->show();
    typeAndEnter(findWidget<HistoryComboBox>(*whois, "queryBox"), QStringLiteral("example.com"));
    ASSERT_TRUE(test::waitFor([&] { return whois->statusText() == "Connection closed."; })) << whois->statusText().toStdString();
    EXPECT_EQ(server.query(), "example.com\r\n");
    whois->close();
}

TEST(WhoisWindow, AsksTheIpAddressServerFromThePopUpAndCopiesTheAnswer) {
    LoopbackWhois server({"NetRange: 10.0.0.0 - 10.255.255.255\nOrgName: ", "Test Org\n"});
    SettingsStore settings;
    writeText(settings, kKeyWhoisServers[4], "127.0.0.1:" + std::to_string(server.port));
    writeInt(settings, kKeyWhoisSelectedServer, 1);
    auto* w = new WhoisWindow(settings);
    w->show();
    EXPECT_EQ(findWidget<QComboBox>(*w, "serverBox")->currentIndex(), 1);
    EXPECT_EQ(w->statusText(), "Idle");
    w->startWith("10.1.2.3");
    EXPECT_EQ(findWidget<QComboBox>(*w, "serverBox")->currentIndex(), kWhoisIpAddressServer);
    ASSERT_TRUE(test::waitFor([&] { return w->statusText() == "Connection closed."; })) << w->statusText().toStdString();
    EXPECT_EQ(server.query(), "10.1.2.3\r\n");
    EXPECT_EQ(w->answerText(), "NetRange: 10.0.0.0 - 10.255.255.255\r\nOrgName: Test Org\r\n");
    EXPECT_EQ(findWidget<QPlainTextEdit>(*w, "resultBox")->toPlainText(), "NetRange: 10.0.0.0 - 10.255.255.255\nOrgName: Test Org\n");
    EXPECT_EQ(findWidget<QPushButton>(*w, "lookupButton")->text(), "Lookup");
    findWidget<QToolButton>(*w, "copyButton")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "NetRange: 10.0.0.0 - 10.255.255.255\r\nOrgName: Test Org\r\n");
    EXPECT_TRUE(test::saveScreenshot(*w, QStringLiteral("whois-window.png")));
    w->close();
    EXPECT_EQ(readInt(settings, kKeyWhoisSelectedServer), kWhoisIpAddressServer);
    EXPECT_EQ(readText(settings, kSectionWhois, "Item1", "", 255), "10.1.2.3");
}

TEST(WhoisWindow, ASilentServerCanBeCancelledAndARefusalAllowsANewLookup) {
    LoopbackWhois silent({}, true);
    SettingsStore settings;
    writeText(settings, kKeyWhoisServers[0], "127.0.0.1:" + std::to_string(silent.port));
    auto* w = new WhoisWindow(settings);
    w->show();
    findWidget<HistoryComboBox>(*w, "queryBox")->setEditText("example.com");
    findWidget<QPushButton>(*w, "lookupButton")->click();
    ASSERT_TRUE(test::waitFor([&] { return w->statusText() == "Connected. Waiting for reply..."; }));
    EXPECT_EQ(findWidget<QPushButton>(*w, "lookupButton")->text(), "Cancel");
    findWidget<QPushButton>(*w, "lookupButton")->click();
    EXPECT_EQ(w->statusText(), "Lookup cancelled.");
    EXPECT_EQ(findWidget<QPushButton>(*w, "lookupButton")->text(), "Lookup");
    EXPECT_FALSE(w->lookingUp());

    // The port of a server that has gone refuses the next lookup.
    {
        LoopbackWhois gone({"x\n"});
        writeText(settings, kKeyWhoisServers[0], "127.0.0.1:" + std::to_string(gone.port));
        findWidget<QPushButton>(*w, "lookupButton")->click();
        ASSERT_TRUE(test::waitFor([&] { return w->statusText() == "Connection closed."; }));
    }
    findWidget<QPushButton>(*w, "lookupButton")->click();
    ASSERT_TRUE(test::waitFor([&] { return w->statusText() == "Connection refused."; })) << w->statusText().toStdString();
    EXPECT_EQ(findWidget<QPushButton>(*w, "lookupButton")->text(), "Lookup");
    w->close();
}

TEST(HostLookupWindow, ResolvesByNameAndByAddress) {
    SettingsStore settings;
    auto* w = new HostLookupWindow(settings, lookupHost);
    w->show();
    w->startWith("localhost");
    ASSERT_TRUE(test::waitFor([&] { return !w->lookingUp(); }));
    EXPECT_EQ(findWidget<QLineEdit>(*w, "officialNameBox")->text(), "localhost");
    EXPECT_TRUE(findWidget<QPlainTextEdit>(*w, "addressesBox")->toPlainText().split('\n').contains("127.0.0.1"));
    findWidget<HistoryComboBox>(*w, "hostBox")->setEditText("127.0.0.1");
    findWidget<QPushButton>(*w, "resolveButton")->click();
    ASSERT_TRUE(test::waitFor([&] { return !w->lookingUp(); }));
    EXPECT_FALSE(findWidget<QLineEdit>(*w, "officialNameBox")->text().isEmpty());
    EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->itemText(0), "127.0.0.1");
    EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->itemText(1), "localhost");
    EXPECT_TRUE(test::saveScreenshot(*w, QStringLiteral("host-lookup-window.png")));
    w->close();
    EXPECT_EQ(readText(settings, kSectionDnsLookup, "Item2", "", 255), "localhost");
}

TEST(HostLookupWindow, ErrorsShowTheSocketTextAndACancelledAnswerIsDropped) {
    SettingsStore settings;
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> slowAnswered{false};
    auto lookup = [&](const std::string& text) {
        if (text == "slow.test") {
            slowAnswered.store(true);
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return release; });
            return HostLookupResult{0, {"slow.test", {}, {0x0A000001}}};
        }
        return HostLookupResult{11001, {}};
    };
    auto* w = new HostLookupWindow(settings, lookup);
    w->show();
    {
        MessageCatcher catcher;
        w->startWith("nowhere.test");
        ASSERT_TRUE(test::waitFor([&] { return catcher.text == "Host not found."; }));
    }
    EXPECT_TRUE(findWidget<QLineEdit>(*w, "officialNameBox")->text().isEmpty());
    EXPECT_EQ(findWidget<QPushButton>(*w, "resolveButton")->text(), "Resolve");

    w->startWith("slow.test");
    EXPECT_EQ(findWidget<QPushButton>(*w, "resolveButton")->text(), "Cancel");
    findWidget<QPushButton>(*w, "resolveButton")->click();
    EXPECT_EQ(findWidget<QPushButton>(*w, "resolveButton")->text(), "Resolve");
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    // The lookup runs on the application's workers: once they are idle it has handed its answer on.
    waitForApplicationWorkers();
    EXPECT_TRUE(slowAnswered.load());
    QCoreApplication::processEvents();  // what it posted before it ended
    EXPECT_TRUE(findWidget<QLineEdit>(*w, "officialNameBox")->text().isEmpty());
    w->close();
}

}  // namespace
}  // namespace corvane::gui
