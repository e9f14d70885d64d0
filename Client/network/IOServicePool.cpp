#include "network/IOServicePool.h"

#include "core/CrashReport.h"

#include <stdexcept>

IOServicePool::IOServicePool(unsigned poolSize)
    : mainService(new Service()), mainWork(new boost::asio::io_service::work(*mainService)), next(0)
{
    if (poolSize == 0)
        throw std::runtime_error("poolSize size is 0");
    for (unsigned i = 0; i < poolSize; ++i)
    {
        boost::shared_ptr<Service> service(new Service());
        services.push_back(service);
        workGuards.push_back(
            boost::shared_ptr<boost::asio::io_service::work>(new boost::asio::io_service::work(*service)));
    }
}

IOServicePool::~IOServicePool()
{
    stop();
    join();
    threads.clear();
    workGuards.clear();
    mainWork.reset();
    // A pending handler may hold the last reference to a link whose socket lives on a
    // pool service and whose resolver lives on the main service. Destroying every
    // pending handler while all services still exist lets such a link close cleanly,
    // whichever service held it.
    mainService->shutdown();
    for (auto& service : services)
        service->shutdown();
    services.clear();
    mainService.reset();
}

void IOServicePool::run()
{
    for (auto& service : services)
    {
        service->reset();
        boost::shared_ptr<boost::asio::io_service> held(service);
        threads.push_back(boost::shared_ptr<boost::thread>(new boost::thread([held] {
            installCrashStackOnThisThread();
            held->run();
        })));
    }
}

void IOServicePool::stop()
{
    for (auto& service : services)
        service->stop();
}

void IOServicePool::join()
{
    for (auto& thread : threads)
    {
        if (thread->joinable())
            thread->join();
    }
}

void IOServicePool::stopMain()
{
    mainService->stop();
    mainService->reset();
    mainService->poll(); // throws boost::system::system_error on error
}

boost::asio::io_service& IOServicePool::getIOService()
{
    boost::asio::io_service& service = *services[next];
    ++next;
    if (next == services.size())
        next = 0;
    return service;
}
