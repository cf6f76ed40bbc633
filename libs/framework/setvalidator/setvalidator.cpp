#include "libs/framework/setvalidator/setvalidator.h"

namespace framework::setvalidator {

namespace {

class Size : public validator::Set {
 public:
  Size(std::string d, int64_t min, int64_t max) : d_(std::move(d)), min_(min), max_(max) {}
  std::string Description(const common::Context&) const override { return d_; }
  void ValidateSet(const common::Context&, const validator::SetRequest& req, validator::Response* resp) const override {
    const auto& raw = req.ConfigValue.ToTerraformValue();
    if (raw.IsNull() || raw.IsUnknown()) return;
    auto n = static_cast<int64_t>(raw.Length());
    if (n < min_ || n > max_) resp->Diagnostics.Append(validator::InvalidValue(req.Path, d_, std::to_string(n)));
  }

 private:
  std::string d_;
  int64_t min_, max_;
};

}  // namespace

Ptr SizeBetween(int64_t min, int64_t max) {
  return std::make_shared<Size>("set must contain at least " + std::to_string(min) + " elements and at most " +
                                    std::to_string(max) + " elements",
                                min, max);
}
Ptr SizeAtLeast(int64_t min) {
  return std::make_shared<Size>("set must contain at least " + std::to_string(min) + " elements", min, INT64_MAX);
}
Ptr SizeAtMost(int64_t max) {
  return std::make_shared<Size>("set must contain at most " + std::to_string(max) + " elements", 0, max);
}
Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::Set>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::Set>>(std::move(exprs));
}

}  // namespace framework::setvalidator
