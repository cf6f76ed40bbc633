#pragma once
// An httplib server whose listening socket takes a burst of clients: httplib listens with a backlog
// of 5, so clients connecting together would see dropped SYNs and a second's retransmission each.
#include <sys/socket.h>

namespace testutil {

template <class Base>
class Backlogged : public Base {
 public:
  using Base::Base;
  // After binding, before listening starts. Linux lets a listening socket raise its backlog.
  void RaiseBacklog(int backlog = 1024) { ::listen(this->svr_sock_, backlog); }
};

}  // namespace testutil
