#include "Platform/Linux/Capture/SharedImage.h"

#include <sys/shm.h>

#include <cerrno>
#include <stdexcept>

#include "Platform/Descriptor.h"

namespace qel {

SharedImage::SharedImage(Display* display, PixelSize size) : display_(display) {
  const int stride = 4 * size.width;
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(stride) * size.height, IPC_CREAT | 0600);
  if (segment_.shmid < 0) throw std::runtime_error(errorText(errno));
  void* const memory = shmat(segment_.shmid, nullptr, 0);
  const int attachError = errno;
  // Linux lets the server attach a segment that is already marked, so not even a crash leaves it behind.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1)) throw std::runtime_error(errorText(attachError));

  pixels_ = std::make_unique<PixelBuffer>(PixelFormat::bgra, size, ColorDescription{},
                                          PixelBuffer::Planes{{{static_cast<std::uint8_t*>(memory), stride}}},
                                          std::shared_ptr<void>(memory, shmdt));
  segment_.shmaddr = static_cast<char*>(memory);
  XShmAttach(display_, &segment_);
  image_ = {.width = size.width,
            .height = size.height,
            .format = ZPixmap,
            .data = segment_.shmaddr,
            .obdata = reinterpret_cast<XPointer>(&segment_)};
}

SharedImage::~SharedImage() {
  XShmDetach(display_, &segment_);
}

bool SharedImage::read(Drawable drawable, int x, int y) {
  return XShmGetImage(display_, drawable, &image_, x, y, AllPlanes);
}

}  // namespace qel
