/* A Thread's Run handler raises an exception that nothing handles: the message names its class
 * and the whole process ends, the main thread included, which meanwhile waits for ever. */
#include "image_services.h"

void threadRun(void* thread);
void semaphore_signal(void* semaphore);
void RuntimeNilObject(void);

KW_STRING(thread_name, "Thread");
KW_STRING(worker_name, "Worker");
KW_STRING(run_name, "Run");
KW_STRING(semaphore_name, "Semaphore");
KW_STRING(waiting, "waiting for the worker");
KW_STRING(not_reached, "the main thread went on");

enum { ThreadClass, WorkerClass, SemaphoreClass };

static void FailingRun(void* self) {
  (void)self;
  RuntimeNilObject();
}

KW_CLASS_RECORD(thread_class, KW_EXISTING_CLASS(&thread_name));
KW_CLASS_RECORD(worker_class, KW_DEFINED_CLASS(28, &worker_name, ThreadClass), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&run_name, FailingRun, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(semaphore_class, KW_EXISTING_CLASS(&semaphore_name));
KW_PROJECT(KW_LIST(thread_class, worker_class, semaphore_class), KW_LIST());

void kw_main(void) {
  RuntimeInit(kw_project);
  void* never = RuntimeNewObject(SemaphoreClass);
  semaphore_signal(never);
  void* worker = RuntimeNewObject(WorkerClass);
  lineTrace(&waiting);
  threadRun(worker);
  semaphore_signal(never); /* nothing releases it */
  lineTrace(&not_reached);
}
