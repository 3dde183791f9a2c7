#pragma once

#include "QELRemote/SelfTest/Phase.h"

// The services' delegates: they print what happens, count it, and pass it on to the phase under way.
namespace qel::selfTest {

std::shared_ptr<HostServiceDelegate> hostObserver(Run& run);
std::shared_ptr<ClientServiceDelegate> clientObserver(Run& run);

}  // namespace qel::selfTest
