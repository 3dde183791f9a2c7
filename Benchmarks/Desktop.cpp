#include "Desktop.h"

#include <poll.h>

#include <stdexcept>

#include "Platform/Linux/Capture/SharedImage.h"

#include <X11/extensions/Xdamage.h>

namespace qel::bench {
namespace {

// The stamp is a row of black and white cells: the frame's number, then a check that a torn or blurred row
// fails.
constexpr int numberBits = 20, checkBits = 12, cellCount = numberBits + checkBits;
constexpr int stampHeight = 32;

std::uint32_t stampOf(std::uint32_t frame) {
  const std::uint32_t check = (frame + 1) * 2654435761u >> numberBits;
  return frame | check << numberBits;
}

std::unique_ptr<XConnection> connectTo(const std::string& display) {
  auto connection = XConnection::open(display);
  if (!connection) throw std::runtime_error("cannot open display " + display);
  return connection;
}

PixelSize sizeOf(const XConnection& connection) {
  const Screen* screen = DefaultScreenOfDisplay(connection.display());
  return {screen->width, screen->height};
}

GC contextOf(Display* display) {
  return DefaultGC(display, DefaultScreen(display));
}

Pixmap upload(const XConnection& connection, const PixelBuffer& pixels) {
  Display* display = connection.display();
  const Pixmap pixmap = XCreatePixmap(display, connection.root(), pixels.width(), pixels.height(), 24);
  const XOwned<XImage> image(XCreateImage(display, nullptr, 24, ZPixmap, 0,
                                          reinterpret_cast<char*>(const_cast<std::uint8_t*>(pixels.plane(0))),
                                          pixels.width(), pixels.height(), 32, pixels.stride(0)));
  XPutImage(display, pixmap, contextOf(display), image.get(), 0, 0, 0, 0, pixels.width(), pixels.height());
  return pixmap;
}

bool isBright(std::uint32_t color) {
  return (color >> 8 & 0xff) > 0x80;
}

}  // namespace

Painter::Painter(const std::string& display)
    : connection_(connectTo(display)),
      page_(sizeOf(*connection_)),
      pagePixmap_(upload(*connection_, page_.pixels())) {
  Display* x = connection_->display();
  XSetWindowAttributes attributes{.override_redirect = True};
  window_ = XCreateWindow(x, connection_->root(), 0, 0, page_.screen().width, page_.screen().height, 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XSetGraphicsExposures(x, contextOf(x), False);
  XMapRaised(x, window_);
  paint(0);
}

void Painter::paint(int frame) {
  Display* x = connection_->display();
  const auto [width, height] = page_.screen();
  // Nobody may see the page without its stamp.
  XGrabServer(x);
  XCopyArea(x, pagePixmap_, window_, contextOf(x), 0, page_.topRow(frame), width, height, 0, 0);
  for (int cell = 0; cell < cellCount; ++cell) {
    XSetForeground(x, contextOf(x), stampOf(frame) >> cell & 1 ? 0xffffff : 0);
    XFillRectangle(x, window_, contextOf(x), cell * width / cellCount, (height - stampHeight) / 2,
                   width / cellCount + 1, stampHeight);
  }
  XUngrabServer(x);
  connection_->sync();
}

Reader::Reader(const std::string& display)
    : connection_(connectTo(display)),
      size_(sizeOf(*connection_)),
      damage_(XDamageCreate(connection_->display(), connection_->root(), XDamageReportNonEmpty)),
      row_(std::make_unique<SharedImage>(connection_->display(), PixelSize{size_.width, 1})),
      screen_(std::make_unique<SharedImage>(connection_->display(), size_)) {}

Reader::~Reader() = default;

void Reader::waitForDrawing() {
  Display* x = connection_->display();
  pollfd readable{.fd = connection_->descriptor(), .events = POLLIN};
  if (XPending(x) == 0) poll(&readable, 1, 50);
  for (XEvent event; XPending(x) > 0;) XNextEvent(x, &event);
  XDamageSubtract(x, damage_, None, None);
}

std::optional<int> Reader::frameNumber() {
  if (!row_->read(connection_->root(), 0, size_.height / 2)) return std::nullopt;
  std::uint32_t stamp = 0;
  for (int cell = 0; cell < cellCount; ++cell) {
    const int middle = (2 * cell + 1) * size_.width / (2 * cellCount);
    stamp |= std::uint32_t{isBright(row_->pixels().colorAt(middle, 0))} << cell;
  }
  const std::uint32_t frame = stamp & ((1 << numberBits) - 1);
  return stamp == stampOf(frame) ? std::optional<int>(frame) : std::nullopt;
}

bool Reader::showsPaper() {
  // Above the stamp. The program's own views are dark.
  if (!row_->read(connection_->root(), 0, size_.height / 2 - 2 * stampHeight)) return false;
  constexpr int samples = 400;
  int bright = 0;
  for (int x = 0; x < samples; ++x)
    bright += isBright(row_->pixels().colorAt((size_.width - samples) / 2 + x, 0));
  return bright > samples * 2 / 3;
}

const PixelBuffer& Reader::pixels() {
  if (!screen_->read(connection_->root(), 0, 0)) throw std::runtime_error("cannot read the screen");
  return screen_->pixels();
}

void makeFullScreen(const std::string& display, unsigned long window) {
  const auto connection = connectTo(display);
  const auto atom = [&](const char* name) { return XInternAtom(connection->display(), name, False); };
  constexpr long add = 1;
  XEvent event{.xclient = {.type = ClientMessage,
                           .window = window,
                           .message_type = atom("_NET_WM_STATE"),
                           .format = 32,
                           .data = {.l = {add, static_cast<long>(atom("_NET_WM_STATE_FULLSCREEN"))}}}};
  XSendEvent(connection->display(), connection->root(), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  connection->sync();
}

}  // namespace qel::bench
