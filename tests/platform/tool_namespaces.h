#pragma once
// Network namespaces for the network tool tests: a lone namespace with loopback up (and, on
// request, a dummy interface whose far side never answers), and a routed path of three
// namespaces - a source, a router that forwards and a destination - joined by veth pairs:
//
//   source 10.201.1.1 --- 10.201.1.2 router 10.201.2.1 --- 10.201.2.2 destination
//
// The source gets its own hosts file and resolv.conf (used by "ip netns exec"), so the names of
// the hops come from files and no lookup waits for a name server. Everything is removed by the
// destructors, and stale leftovers of the same names are removed first. Needs root.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "thread_netns.h"

namespace corvane::tooltest {

inline bool isRoot() { return ::geteuid() == 0; }

inline bool sh(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

class ToolNamespace {
public:
    explicit ToolNamespace(std::string name) : name_(std::move(name)) {
        remove();
        ok_ = sh("ip netns add " + name_) && sh("ip -n " + name_ + " link set lo up");
    }
    ~ToolNamespace() {
        leave();
        remove();
    }
    ToolNamespace(const ToolNamespace&) = delete;
    ToolNamespace& operator=(const ToolNamespace&) = delete;

    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }
    std::string exec(const std::string& command) const { return "ip netns exec " + name_ + " " + command; }
    bool run(const std::string& command) const { return sh(exec(command)); }
    bool sysctl(const std::string& setting) const { return run("sysctl -qw " + setting); }

    // A file under /etc/netns/<name>/, seen as /etc/<file> by commands run with exec().
    bool etcFile(const std::string& file, const std::string& text) {
        if (!sh("mkdir -p /etc/netns/" + name_)) return false;
        std::ofstream out("/etc/netns/" + name_ + "/" + file);
        out << text;
        return static_cast<bool>(out);
    }

    // Moves the calling thread into the namespace; threads it starts afterwards are in it too.
    bool enter() { return ok_ && netns_.enter(name_); }
    void leave() { netns_.leave(); }

private:
    void remove() {
        sh("ip netns del " + name_);
        sh("rm -rf /etc/netns/" + name_);
    }
    std::string name_;
    bool ok_ = false;
    corvane::testing::ThreadNetns netns_;
};

// A short per-process, per-test prefix, so tests that run side by side never share names.
inline std::string toolPrefix(const std::string& tag) { return "cvtl" + std::to_string(::getpid() % 100000) + tag; }

class RoutedPath {
public:
    explicit RoutedPath(const std::string& tag)
        : prefix_(toolPrefix(tag)), source(prefix_ + "s"), router(prefix_ + "r"), destination(prefix_ + "d") {
        if (!source.ok() || !router.ok() || !destination.ok()) return;
        const std::string sr = prefix_ + "sr", rs = prefix_ + "rs", rd = prefix_ + "rd", dr = prefix_ + "dr";
        const std::string s = "ip -n " + source.name() + " ", r = "ip -n " + router.name() + " ",
                          d = "ip -n " + destination.name() + " ";
        const std::vector<std::string> steps = {
            s + "link add " + sr + " type veth peer name " + rs + " netns " + router.name(),
            r + "link add " + rd + " type veth peer name " + dr + " netns " + destination.name(),
            s + "addr add 10.201.1.1/24 dev " + sr,
            s + "link set " + sr + " up",
            s + "route add default via 10.201.1.2",
            r + "addr add 10.201.1.2/24 dev " + rs,
            r + "link set " + rs + " up",
            r + "addr add 10.201.2.1/24 dev " + rd,
            r + "link set " + rd + " up",
            router.exec("sysctl -qw net.ipv4.ip_forward=1"),
            d + "addr add 10.201.2.2/24 dev " + dr,
            d + "link set " + dr + " up",
            d + "route add default via 10.201.2.1",
        };
        for (const std::string& step : steps) {
            if (!sh(step)) {
                failedStep = step;
                return;
            }
        }
        if (!source.etcFile("hosts", "127.0.0.1 localhost\n10.201.1.2 cvtl-router\n10.201.2.2 cvtl-destination\n") ||
            !source.etcFile("resolv.conf", "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n")) {
            failedStep = "writing /etc/netns/" + source.name();
            return;
        }
        ok_ = true;
    }
    bool ok() const { return ok_; }

private:
    std::string prefix_;

public:
    ToolNamespace source, router, destination;
    std::string failedStep;  // the set-up command that failed, for the test's message

private:
    bool ok_ = false;
};

}  // namespace corvane::tooltest
