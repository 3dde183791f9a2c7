#include "Platform/Linux/Video/DecodedPicture.h"

#include <libyuv.h>

namespace qel {
namespace {

ColorDescription::Matrix matrixOf(const AVFrame& frame) {
  using enum ColorDescription::Matrix;
  switch (frame.colorspace) {
    case AVCOL_SPC_BT709: return bt709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return bt2020;
    default: return bt601;
  }
}

ColorDescription colorOf(const AVFrame& frame) {
  return {matrixOf(frame), frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P};
}

PixelBufferRef download(const AVFrame& surface, PixelBufferPool& pool) {
  const libav::Frame nv12 = libav::makeFrame();
  nv12->format = AV_PIX_FMT_NV12;
  if (av_hwframe_transfer_data(nv12.get(), &surface, 0) < 0) return nullptr;

  const auto memory = pool.take({surface.width, surface.height});
  PixelBuffer::Planes planes;
  for (int index = 0; index < 3; ++index) planes[index] = {memory->plane(index), memory->stride(index)};
  libyuv::NV12ToI420(nv12->data[0], nv12->linesize[0], nv12->data[1], nv12->linesize[1], planes[0].data,
                     planes[0].stride, planes[1].data, planes[1].stride, planes[2].data, planes[2].stride,
                     surface.width, surface.height);
  return std::make_shared<PixelBuffer>(PixelFormat::yuv420, memory->size(), colorOf(surface), planes, memory);
}

}  // namespace

PixelBufferRef pictureOf(libav::Frame frame, PixelBufferPool& pool) {
  if (frame->hw_frames_ctx) return download(*frame, pool);
  if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) return nullptr;

  PixelBuffer::Planes planes;
  for (int index = 0; index < 3; ++index) planes[index] = {frame->data[index], frame->linesize[index]};
  const PixelSize size{frame->width, frame->height};
  const ColorDescription color = colorOf(*frame);
  return std::make_shared<PixelBuffer>(PixelFormat::yuv420, size, color, planes, std::move(frame));
}

}  // namespace qel
