#pragma once
// Validators that accept an attribute's text only when it is a JSON object (null included), not an
// array or a bare value.
#include <memory>
#include <string>
#include <utility>

#include "libs/framework/validator/validator.h"
#include "libs/sdk/schema/schema.h"

namespace ferrisk::index {

// Older style: errors for a non-string value and for text that is not a JSON object.
std::pair<sdk::schema::Warnings, sdk::schema::Errors> ValidateStringIsJSONObject(const sdk::schema::Dyn& value,
                                                                                 const std::string& key);

// Newer style.
class StringIsJSONObject : public framework::validator::String {
 public:
  std::string Description(const common::Context& ctx) const override;
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void ValidateString(const common::Context& ctx, const framework::validator::StringRequest& req,
                      framework::validator::StringResponse* resp) const override;
};

}  // namespace ferrisk::index
