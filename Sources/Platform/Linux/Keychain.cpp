#include "Platform/Keychain.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <vector>

#include "Platform/Identifier.h"
#include "Platform/Queue.h"

namespace qel {
namespace {

/// Only a frozen keyring takes this long. A shorter limit would give up on one that is busy just after login.
constexpr auto answerLimit = 5s;

template <class T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(release), release>>;

const SecretSchema schema{
    .name = applicationIdentifier,
    .flags = SECRET_SCHEMA_DONT_MATCH_NAME,
    .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

/// Without a bus to find, GLib would launch one of its own, with a keyring that nobody else sees.
bool desktopHasBus() {
  const char* const address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address) return *address != '\0';
  const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime && std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ignored);
}

/// One errand to the Secret Service. It avoids libsecret's simple calls, which prompt when the keyring is
/// locked.
class Visit {
 public:
  Visit(const std::string& service, const std::string& account)
      : label_(service + " " + account),
        attributes_(secret_attributes_build(&schema, "service", service.c_str(), "account", account.c_str(),
                                            nullptr)) {}

  /// From any thread.
  void cancel() { g_cancellable_cancel(cancellable_.get()); }

  /// Finds our items. False when the keyring is out of reach or keeps them locked.
  bool open() { return connect() && search() && (!items_.empty() || openDefaultCollection()); }

  KeychainItem::Lookup read() const {
    using Status = KeychainItem::Status;
    if (items_.empty()) return {Status::missing};
    SecretItem* const item = items_.front().get();
    if (!secret_item_load_secret_sync(item, cancellable_.get(), nullptr)) return {Status::unavailable};
    const Owned<SecretValue, secret_value_unref> value(secret_item_get_secret(item));
    gsize length = 0;
    const char* const secret = secret_value_get(value.get(), &length);
    if (!g_utf8_validate_len(secret, length, nullptr)) return {Status::missing};
    return {Status::found, std::string(secret, length)};
  }

  bool write(const std::string& secret) const {
    const Owned<SecretValue, secret_value_unref> value(
        secret_value_new(secret.data(), std::ssize(secret), "text/plain"));
    for (const auto& item : items_) {
      if (!secret_item_set_secret_sync(item.get(), value.get(), cancellable_.get(), nullptr)) return false;
    }
    if (!items_.empty()) return true;
    // Making a default collection would ask the user for a password.
    return collection_ && Owned<SecretItem>(secret_item_create_sync(
                              collection_.get(), &schema, attributes_.get(), label_.c_str(), value.get(),
                              SECRET_ITEM_CREATE_REPLACE, cancellable_.get(), nullptr));
  }

  bool remove() const {
    return std::ranges::all_of(items_, [this](const auto& item) {
      return secret_item_delete_sync(item.get(), cancellable_.get(), nullptr);
    });
  }

 private:
  bool connect() {
    if (!desktopHasBus()) return false;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable_.get(), nullptr));
    if (!bus_) return false;
    g_dbus_connection_set_exit_on_close(bus_.get(), false);
    // Not the shared proxy: its cached state would outlive a lock or a restart of the keyring.
    service_.reset(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                                            cancellable_.get(), nullptr));
    return service_ != nullptr;
  }

  bool search() {
    g_autoptr(GError) error = nullptr;
    GList* const found = secret_service_search_sync(service_.get(), &schema, attributes_.get(),
                                                    SECRET_SEARCH_ALL, cancellable_.get(), &error);
    for (GList* node = found; node; node = node->next) items_.emplace_back(SECRET_ITEM(node->data));
    g_list_free(found);
    return !error &&
           std::ranges::none_of(items_, [](const auto& item) { return secret_item_get_locked(item.get()); });
  }

  /// Some keyrings hide the items of a locked collection, so finding none proves nothing until it is open.
  bool openDefaultCollection() {
    g_autoptr(GError) error = nullptr;
    collection_.reset(secret_collection_for_alias_sync(service_.get(), SECRET_COLLECTION_DEFAULT,
                                                       SECRET_COLLECTION_NONE, cancellable_.get(), &error));
    return !error && !(collection_ && secret_collection_get_locked(collection_.get()));
  }

  const std::string label_;
  const Owned<GHashTable, g_hash_table_unref> attributes_;
  const Owned<GCancellable> cancellable_{g_cancellable_new()};
  Owned<GDBusConnection> bus_;
  Owned<SecretService> service_;
  Owned<SecretCollection> collection_;
  std::vector<Owned<SecretItem>> items_;
};

/// Runs the errand on another thread, so that the limit holds even where libsecret is deaf to cancelling.
template <class Errand, class Result = std::invoke_result_t<Errand, Visit&>>
Result withKeyring(const std::string& service, const std::string& account, Errand errand) {
  const auto visit = std::make_shared<Visit>(service, account);
  const auto result = std::make_shared<std::promise<Result>>();
  auto answer = result->get_future();
  runInBackground("qel.keychain", [=] { result->set_value(visit->open() ? errand(*visit) : Result{}); });
  if (answer.wait_for(answerLimit) == std::future_status::ready) return answer.get();
  visit->cancel();
  return {};
}

}  // namespace

KeychainItem::KeychainItem(const std::string& purpose, std::string account)
    : service_(applicationIdentifier + ("." + purpose)), account_(std::move(account)) {}

KeychainItem::Lookup KeychainItem::read() const {
  return withKeyring(service_, account_, [](const Visit& visit) { return visit.read(); });
}

bool KeychainItem::write(const std::string& secret) const {
  return withKeyring(service_, account_, [secret](const Visit& visit) { return visit.write(secret); });
}

bool KeychainItem::remove() const {
  return withKeyring(service_, account_, [](const Visit& visit) { return visit.remove(); });
}

}  // namespace qel
