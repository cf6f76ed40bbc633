#include "internal/utils/typeutils.h"

namespace utils {

Slice<std::string> ListTypeToSlice_String(const common::Context& ctx, const framework::types::List& value,
                                          const framework::path::Path& p, framework::diag::Diagnostics& diags) {
  return ListTypeToSlice<framework::types::String>(
      ctx, value, p, diags, [](const framework::types::String& s, const ListMeta&) { return s.ValueString(); });
}

framework::types::List SliceToListType_String(const common::Context& ctx, const Slice<std::string>& in,
                                              const framework::path::Path& p, framework::diag::Diagnostics& diags) {
  return SliceToListType<std::string>(
      ctx, in, framework::attr::StringType(), p, diags,
      [](const std::string& s, const ListMeta&) { return framework::types::StringValue(s); });
}

}  // namespace utils
