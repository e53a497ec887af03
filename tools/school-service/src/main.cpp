// school-service: a stand-in for the school's sign-in web service.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data_dir.h"
#include "record.h"
#include "server.h"

namespace {

constexpr const char* kHelp = R"(usage: school-service COMMAND [OPTIONS]

Commands:
  serve [--port N] [--host ADDR]   answer sign-in requests over HTTPS until SIGTERM/SIGINT;
                                   --port 0 (the default) picks a free port, --host defaults
                                   to 127.0.0.1. Prints "listening https://ADDR:PORT".
  add NAME PASSWORD [FIELD...]     add or replace an account; FIELDs (at least 9, no '*')
                                   make its record, else a default record is made.
                                   PASSWORD "-" reads the password from the first line of
                                   stdin, keeping it out of the process list.
  remove NAME                      remove an account
  list                             print each account's name and record

Options for every command:
  --data-dir DIR   where accounts.db, cert.pem and key.pem live (default
                   $XDG_DATA_HOME/lumira2/school-service or ~/.local/share/lumira2/school-service)
  --help           show this text

A new data dir starts with the account "demo", password "lumira2" (or the value of
$LUMIRA2_SCHOOL_DEMO_PASSWORD).
)";

// A mistake in the command line. It does not derive from std::exception, so main catches it
// separately and exits with 2 instead of 1.
struct Usage {
  std::string message;
};

// The command line after parsing. The first positional is the command; the optionals stay empty
// when an option was not given, which lets Run reject serve's options on other commands.
struct Arguments {
  std::vector<std::string> positional;
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::string> host;
  std::optional<int> port;
  bool help = false;
};

// The whole text must be a number: "80x" stops before its end, "" gives an error, and "-1" parses
// but fails the range check.
int ParsePort(const std::string& text) {
  int port = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    throw Usage{"--port needs a number from 0 to 65535, not \"" + text + "\""};
  }
  return port;
}

Arguments Parse(int argc, char** argv) {
  Arguments args;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" lands here as a positional, which is how add receives its marker for reading the
    // password from stdin.
    if (options_done || arg.rfind("--", 0) != 0) {
      if (!options_done && arg == "-h") {
        args.help = true;
      } else {
        args.positional.push_back(arg);
      }
      continue;
    }
    // Everything after "--" is positional, so a name or password may itself begin with two dashes.
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first '=' only, so "--data-dir=/a=b" gives the value "/a=b".
    if (size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name == "--help") {
      args.help = true;
      continue;
    }
    if (name != "--data-dir" && name != "--port" && name != "--host") {
      throw Usage{"unknown option " + name};
    }
    if (!value) {
      if (i + 1 >= argc) throw Usage{name + " needs a value"};
      // The next argument is taken whatever it looks like, and the increment keeps the loop from
      // reading it again.
      value = argv[++i];
    }
    if (name == "--data-dir") {
      if (value->empty()) throw Usage{"--data-dir needs a directory"};
      args.data_dir = *value;
    } else if (name == "--port") {
      args.port = ParsePort(*value);
    } else {
      if (value->empty()) throw Usage{"--host needs an address"};
      args.host = *value;
    }
  }
  return args;
}

// Counts the arguments after the command. At least one positional must exist or the subtraction
// would wrap around; Run checks that before calling any command.
void ExpectCount(const Arguments& args, size_t least, size_t most) {
  size_t given = args.positional.size() - 1;
  if (given < least || given > most) {
    throw Usage{"wrong number of arguments for " + args.positional[0]};
  }
}

std::string ReadPasswordLine() {
  std::string line;
  std::getline(std::cin, line);
  // Drops the carriage return left by input with Windows line endings. At end of input the line is
  // empty, which Add refuses.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// All input is checked before the data directory is touched, so a rejected command creates
// nothing.
int Add(const Arguments& args, const std::filesystem::path& dir) {
  // The largest size_t stands for no upper limit, as the number of fields is open.
  ExpectCount(args, 2, static_cast<size_t>(-1));
  const std::string& name = args.positional[1];
  if (auto problem = school::NameProblem(name)) throw Usage{*problem};
  std::string password = args.positional[2] == "-" ? ReadPasswordLine() : args.positional[2];
  if (password.empty()) throw Usage{"the password is empty"};
  std::vector<std::string> fields(args.positional.begin() + 3, args.positional.end());
  if (!fields.empty()) {
    if (auto problem = school::FieldsProblem(fields)) throw Usage{*problem};
  }

  school::PrepareDataDir(dir);
  auto accounts = school::OpenAccounts(dir);
  std::string record;
  if (fields.empty()) {
    std::vector<std::string> others;
    for (const auto& account : accounts->List()) {
      // Leaves out the account being replaced so its own id does not push the next one up. With
      // demo at 1001 and this account at 1002, adding it again gives 1002, not 1003.
      if (account.name != name) others.push_back(account.record);
    }
    record = school::DefaultRecord(name, school::NextStudentId(others), school::TodayUtc());
  } else {
    record = school::JoinRecord(fields);
  }
  accounts->Put(name, password, record);
  std::cout << "saved " << name << '\t' << record << '\n';
  return 0;
}

// Opening the store seeds a new data directory first, so removing "demo" succeeds even there.
int Remove(const Arguments& args, const std::filesystem::path& dir) {
  ExpectCount(args, 1, 1);
  school::PrepareDataDir(dir);
  if (!school::OpenAccounts(dir)->Remove(args.positional[1])) {
    std::cerr << "school-service: no account named " << args.positional[1] << '\n';
    return 1;
  }
  std::cout << "removed " << args.positional[1] << '\n';
  return 0;
}

int List(const Arguments& args, const std::filesystem::path& dir) {
  ExpectCount(args, 0, 0);
  school::PrepareDataDir(dir);
  // List returns the accounts by value, so the loop does not need the temporary store to stay
  // open.
  for (const auto& account : school::OpenAccounts(dir)->List()) {
    std::cout << account.name << '\t' << account.record << '\n';
  }
  return 0;
}

int Run(int argc, char** argv) {
  Arguments args = Parse(argc, argv);
  // Help comes before the other checks, so it works without a command.
  if (args.help) {
    std::cout << kHelp;
    return 0;
  }
  if (args.positional.empty()) throw Usage{"no command given"};
  const std::string& command = args.positional[0];
  if (command != "serve" && (args.port || args.host)) {
    throw Usage{"--port and --host belong to serve"};
  }
  // DefaultDataDir throws when the environment gives no location, so it is called only when
  // --data-dir is absent.
  std::filesystem::path dir = args.data_dir ? *args.data_dir : school::DefaultDataDir();

  if (command == "serve") {
    ExpectCount(args, 0, 0);
    school::ServeOptions options;
    options.data_dir = dir;
    // Host and port are set only when given, leaving the defaults of ServeOptions in force
    // otherwise.
    if (args.host) options.host = *args.host;
    if (args.port) options.port = *args.port;
    return school::Serve(options);
  }
  if (command == "add") return Add(args, dir);
  if (command == "remove") return Remove(args, dir);
  if (command == "list") return List(args, dir);
  throw Usage{"unknown command " + command};
}

}  // namespace

// Exit status is 2 for a usage mistake and 1 for a failure while running; otherwise it is what the
// command returned.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Usage& usage) {
    std::cerr << "school-service: " << usage.message << "\nsee school-service --help\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "school-service: " << e.what() << '\n';
    return 1;
  }
}
