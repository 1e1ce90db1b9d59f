#pragma once
// A network namespace of the test's own holding one veth pair, for capture tests on real
// interfaces. Needs root; the namespace (and with it the pair) is removed by the destructor, and a
// stale one of the same name is removed before it is made.
#include <pcap/pcap.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "thread_netns.h"

namespace corvane::testing {

inline bool runningAsRoot() { return ::geteuid() == 0; }

class VethNamespace {
public:
    // tag: a short letter or two so that tests of one process get separate namespaces.
    explicit VethNamespace(const std::string& tag) {
        const std::string base = "cvcap" + std::to_string(::getpid() % 100000) + tag;
        name = base;
        captureEnd = base + "a";
        sendEnd = base + "b";
        std::system(("ip netns del " + name + " 2>/dev/null").c_str());
        made_ = run("ip netns add " + name);
        if (!made_) return;
        // No IPv6 on the pair: no router solicitations or address probes among the test's frames.
        ok_ = run("ip netns exec " + name + " sysctl -qw net.ipv6.conf.default.disable_ipv6=1") &&
              run("ip netns exec " + name + " sysctl -qw net.ipv6.conf.all.disable_ipv6=1") &&
              run("ip -n " + name + " link add " + captureEnd + " type veth peer name " + sendEnd) &&
              run("ip -n " + name + " link set " + captureEnd + " up") &&
              run("ip -n " + name + " link set " + sendEnd + " up");
    }
    ~VethNamespace() {
        leave();
        if (made_) std::system(("ip netns del " + name + " 2>/dev/null").c_str());
    }
    VethNamespace(const VethNamespace&) = delete;
    VethNamespace& operator=(const VethNamespace&) = delete;

    bool ok() const { return ok_; }

    // Moves the calling thread into the namespace; threads it starts afterwards are in it too.
    bool enter() { return ok_ && netns_.enter(name); }
    void leave() { netns_.leave(); }

    // A command run inside the namespace, e.g. the CLI under test.
    std::string exec(const std::string& command) const { return "ip netns exec " + name + " " + command; }

    std::string name, captureEnd, sendEnd;

private:
    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
    bool made_ = false;
    bool ok_ = false;
    ThreadNetns netns_;
};

// Sends many frames out of one adapter through a single handle (opening a handle per frame is
// slow); the handle is opened in the namespace of the constructing thread.
class FrameSender {
public:
    explicit FrameSender(const std::string& adapter) {
        char errbuf[PCAP_ERRBUF_SIZE] = {};
        handle_ = pcap_create(adapter.c_str(), errbuf);
        if (handle_ && pcap_activate(handle_) < 0) {
            pcap_close(handle_);
            handle_ = nullptr;
        }
    }
    ~FrameSender() {
        if (handle_) pcap_close(handle_);
    }
    FrameSender(const FrameSender&) = delete;
    FrameSender& operator=(const FrameSender&) = delete;
    bool ok() const { return handle_ != nullptr; }
    bool send(const std::vector<std::uint8_t>& frame) {
        return handle_ && pcap_inject(handle_, frame.data(), frame.size()) == static_cast<int>(frame.size());
    }

private:
    pcap_t* handle_ = nullptr;
};

}  // namespace corvane::testing
