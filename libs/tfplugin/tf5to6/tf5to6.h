#pragma once
// Serves a protocol-5 provider as a protocol-6 one.
#include <memory>

#include "libs/tfplugin/tfprotov5/server.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfplugin::tf5to6 {

std::shared_ptr<tfprotov6::ProviderServer> UpgradeServer(std::shared_ptr<tfprotov5::ProviderServer> v5);

// Protocol 5 schemas have no nested attribute types; write_only sits at a different field number.
::tfplugin6::Schema UpgradeSchema(const ::tfplugin5::Schema& in);

// Replaces `to` by `from`'s fields, each into the field with the same number. Used only between
// message pairs whose layouts are the same in both protocol versions (the tests check this).
void CopyByFieldNumber(const google::protobuf::Message& from, google::protobuf::Message* to);

}  // namespace tfplugin::tf5to6
