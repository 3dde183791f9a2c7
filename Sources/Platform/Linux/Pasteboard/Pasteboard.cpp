#include "Platform/Pasteboard.h"

#include <QString>
#include <algorithm>
#include <array>

#include "Platform/Queue.h"
#include "Platform/Text.h"

namespace qel {
namespace {

/// The names under which programs exchange UTF-8 text, the most dependable first.
constexpr std::array utf8Types{"UTF8_STRING", Pasteboard::textType, "text/plain"};
/// All that the oldest programs offer.
constexpr auto latin1Type = "STRING";

std::vector<Pasteboard::Flavor> textFlavors(const std::string& text) {
  // The copies share their data.
  Pasteboard::Flavor flavor("", toBytes(asBytes(text)));
  std::vector<Pasteboard::Flavor> flavors;
  for (const char* type : utf8Types) flavors.emplace_back(flavor).type = type;
  if (std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; })) {
    flavors.emplace_back(flavor).type = latin1Type;
  }
  return flavors;
}

}  // namespace

std::optional<std::string> Pasteboard::text(const std::vector<std::string>& offered) {
  const auto isOffered = [&](const char* type) { return std::ranges::count(offered, type) > 0; };
  if (const auto type = std::ranges::find_if(utf8Types, isOffered); type != utf8Types.end()) {
    if (const auto bytes = data(*type)) return repairUTF8(asText(*bytes));
  } else if (isOffered(latin1Type)) {
    if (const auto bytes = data(latin1Type)) {
      return QString::fromLatin1(asText(*bytes).data(), std::ssize(*bytes)).toStdString();
    }
  }
  return std::nullopt;
}

void Pasteboard::requestText(std::function<void(std::optional<std::string>)> completion) {
  runInBackground("qel.paste", [self = shared_from_this(), completion = std::move(completion)]() mutable {
    mainQueue().post([completion = std::move(completion), text = self->text()] { completion(text); });
  });
}

Pasteboard::ChangeCount Pasteboard::setText(const std::string& text) {
  return write(textFlavors(text));
}

Pasteboard::ChangeCount Pasteboard::setConcealedText(const std::string& text) {
  auto flavors = textFlavors(text);
  flavors.emplace_back(concealedType, Bytes());
  flavors.emplace_back(passwordHintType, toBytes(asBytes("secret")));
  return write(std::move(flavors));
}

}  // namespace qel
