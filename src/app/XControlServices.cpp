#include "app/XControlServices.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyProcessorPool.h"

// The live devices as Control starts and stops them.

void XControlServiceHooks::XstartServices()
{
    XDSPProxyManager::XgetInstance()->XstartService();
}

void XControlServiceHooks::XunregisterProxyManagers()
{
    if (auto* manager = XDSPProxyManager::C_Singleton.load())
        manager->XstopService();
}

void XControlServiceHooks::XstopServices()
{
    XProxyProcessorPool::XshutdownInstance();
    XDSPProxyManager::XdeleteInstance();
}
