#include "link/network_channel.h"

#include <memory>
#include <utility>

#include "link/link_state.h"

namespace kestra::link {

Result<void, ConnectFailure> OpenNetwork(Link& link, const NetworkAddress& address,
                                         std::uint32_t timeoutMs) {
  LinkStateRecord& record = link.Record();
  if (auto previous = record.ComHandle.exchange(nullptr)) previous->Close();
  link.NoteDeviceLost(false);

  NetworkConnector* connector = link.Backends().network;
  if (connector == nullptr) {
    link.NoteSerialError("no network backend");
    return Fail(ConnectFailure{ConnectFailureKind::kFailed, "no network backend"});
  }
  Result<std::unique_ptr<SerialDevice>, ConnectFailure> connection =
      connector->Connect(address, timeoutMs);
  if (!connection) {
    link.NoteSerialError(connection.error().reason);
    return Fail(connection.error());
  }
  // Whatever the printer sent before anyone asked (a greeting, the tail of
  // an earlier session) must not be taken for the first answer.
  (*connection)->PurgeInput();
  record.ComHandle.store(std::shared_ptr<SerialDevice>(std::move(*connection)));
  return {};
}

}  // namespace kestra::link
