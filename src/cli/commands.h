#pragma once
// The corvane-cli commands; each takes the whole argv and returns the exit status
// (0 done, 1 the work failed, 2 bad usage).
namespace corvane::cli {

int cmdList(int argc, char** argv);
int cmdDecode(int argc, char** argv);
int cmdDump(int argc, char** argv);
int cmdRules(int argc, char** argv);
int cmdConvert(int argc, char** argv);
int cmdAdapters(int argc, char** argv);
int cmdCapture(int argc, char** argv);
int cmdSend(int argc, char** argv);
int cmdServe(int argc, char** argv);
int cmdRemote(int argc, char** argv);
int cmdPing(int argc, char** argv);
int cmdTraceroute(int argc, char** argv);
int cmdWhois(int argc, char** argv);
int cmdLookup(int argc, char** argv);
int cmdGenerate(int argc, char** argv);
int cmdPrint(int argc, char** argv);
int cmdPassword(int argc, char** argv);

}  // namespace corvane::cli
