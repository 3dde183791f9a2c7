#include <gmock/gmock.h>

#include "RemoteCore/Transfer/TransferPayload.h"

namespace qel::test {
namespace {

using namespace TransferPayload;
using testing::FieldsAre;
using testing::Optional;

TEST(TransferPayload, HasTheLayoutThatPeersExpect) {
  EXPECT_EQ(begin(1, "a", 2), (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(chunk(258, Bytes{7, 8}), (Bytes{0, 0, 1, 2, 7, 8}));
  EXPECT_EQ(end(258), (Bytes{0, 0, 1, 2}));
}

TEST(TransferPayload, DecodersRefuseWhatIsShortOrOverlongAndIgnoreWhatFollows) {
  auto payload = begin(1, "a", 2);
  for (std::size_t size = 0; size < payload.size(); ++size)
    EXPECT_FALSE(decodeBegin(ByteSpan(payload).first(size)));
  payload.push_back(0xFF);
  EXPECT_THAT(decodeBegin(payload), Optional(FieldsAre(1, "a", 2)));
  EXPECT_TRUE(decodeBegin(begin(1, std::string(1024, 'a'), 2)));
  EXPECT_FALSE(decodeBegin(begin(1, std::string(1025, 'a'), 2)));

  EXPECT_FALSE(decodeChunk(Bytes{0, 0, 1}));
  EXPECT_TRUE(decodeChunk(end(1)).value().data.empty());
  EXPECT_EQ(id(Bytes{0, 0, 1, 0, 0xFF}), 256u);
}

}  // namespace
}  // namespace qel::test
