#pragma once
// The operations of a client that sends through a pluggable doer: request builders
// New<Op>Request[WithBody], a Client behind ClientInterface, and ClientWithResponses with a typed
// response per operation. openapigen writes them as client.h and client.cpp for a description
// made of `call` statements.
#include <string>
#include <utility>
#include <vector>

namespace openapi::gen {

struct DoerCall {
  std::vector<std::string> comments;
  std::string name;
  std::string method;
  std::string path;                                    // with %s where a path parameter goes
  std::vector<std::string> args;                       // the path parameters, in call order
  std::string params;                                  // the query parameter record, if any
  std::string body;                                    // "" none, "raw" only the WithBody form, else the typed body
  std::vector<std::pair<int, std::string>> responses;  // status -> the record its JSON decodes into
};

// Reads the rest of a `call` line into `out`; returns what is wrong with it, or "".
std::string ParseDoerCall(std::string rest, DoerCall* out);

// A record of a model file: plain (keys in declared order, unknown keys dropped) or kept (keys
// ascending, unknown keys kept through openapi::Extensible).
struct DoerMember {
  std::string presence;  // req opt auto
  std::string name;
  std::string key;
  std::string type;
  std::string trailing;
};

struct DoerItem {
  enum Kind { kAlias, kSection, kRecord, kRawUnion, kRecordUnion, kUse, kConstant } kind = kRecord;
  std::vector<std::string> comments;
  std::string name;   // the alias or record name, or the section title
  std::string type;   // what an alias stands for
  std::string shown;  // the record's name in its table, when it differs
  bool kept = false;
  std::vector<DoerMember> members;
  std::vector<std::string> shapes;  // a union's shapes, by index
  std::vector<std::string> values;  // a record union's discriminator value per shape
  std::string disc_key;             // a record union's discriminator: its JSON key
  std::string disc_member;          // and the member of each shape that holds it
};

// A pair of model files <stem>.h and <stem>.cpp.
struct DoerFile {
  std::string stem;
  std::vector<std::string> doc;
  std::vector<std::string> includes;
  std::vector<DoerItem> items;
};

// Reads the model statements (file, include, alias, section, record, its members and end) once a
// description has started a `file`.
class DoerModels {
 public:
  bool Takes(const std::string& kw) const { return open_ != nullptr || !files_.empty() || kw == "file"; }
  // Returns what is wrong with the statement, or "".
  std::string Statement(const std::string& kw, std::string rest, std::vector<std::string> comments);
  std::string Finish() const;
  const std::vector<DoerFile>& files() const { return files_; }

 private:
  std::vector<DoerFile> files_;
  DoerItem* open_ = nullptr;
};

struct DoerClient {
  std::string banner;
  std::string ns;
  std::vector<std::string> doc;  // the top comment of client.h
  std::string models;            // the header the records come from
  std::vector<DoerCall> calls;
  std::vector<DoerFile> files;
};

std::string DoerClientHeader(const DoerClient& c);
std::string DoerClientSource(const DoerClient& c);
std::string DoerModelsHeader(const DoerClient& c, const DoerFile& f);
std::string DoerModelsSource(const DoerClient& c, const DoerFile& f);

}  // namespace openapi::gen
