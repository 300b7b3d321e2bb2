/* The run-time kernel QVKERNEL as the configuration tools call it: task registration, kernel
 * variables, status posting, stop requests and signals, and the scan of running application
 * instances. Flat C functions, one per ordinal of the kernel; nothing throws. Texts are
 * Windows-1252 bytes. Task ids are unique among all running instances. */
#ifndef QV_KERNEL_QVKERNEL_H
#define QV_KERNEL_QVKERNEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Failure codes of qvk_register and qvk_reregister. */
#define QVK_E_FAIL (-1)         /* registry unusable, a text over its limit, nothing to repeat */
#define QVK_E_NO_INSTANCE (-12) /* no running instance of that application */

/* Longest texts, in characters, that registration takes. */
#define QVK_TASK_MAX 31
#define QVK_DESCR_MAX 63
#define QVK_DOMAIN_MAX 15
#define QVK_USER_MAX 31
#define QVK_APP_MAX 31
#define QVK_DIR_MAX 259

#define QVK_TAG_NAME_SIZE 64
#define QVK_MESSAGE_CAPACITY 256
#define QVK_INSTANCE_RECORD_SIZE 312
#define QVK_RECORD_USER_AT 52

/* What a task receives about itself: three tag handles (the first tag takes an int16_t, the
 * status tag an int32_t, the message tag a QVK_TEXT of at most QVK_MESSAGE_CAPACITY bytes) and
 * their names. */
typedef struct {
    int32_t first_tag;
    int32_t status_tag;
    int32_t message_tag;
    char first_name[QVK_TAG_NAME_SIZE];
    char status_name[QVK_TAG_NAME_SIZE];
    char message_name[QVK_TAG_NAME_SIZE];
} QVK_TASK_INFO;

/* A text written to a text tag: length counts the terminator, capacity the buffer. */
typedef struct {
    const char* text;
    uint16_t capacity;
    uint16_t length;
} QVK_TEXT;

/* Ordinal 102: non-zero and the value of the environment entry QVK_<name> when it is set, not
 * empty and fits size with its terminator; 0 otherwise, and buf is then not a cut value. */
int32_t qvk_get_var(const char* name, char* buf, int32_t size);

/* Ordinal 83: a task id 1..32767 in the running instance of application (case ignored);
 * QVK_E_NO_INSTANCE when none runs, the instance's refusal code when it refuses registrations,
 * QVK_E_FAIL for an unusable registry or a text over its limit. */
int16_t qvk_register(const char* task, const char* descr, const char* application, const char* domain,
                     const char* user);
/* Ordinal 15: registers again with the application, domain and user of this process's last
 * registration; a new id, or a failure code as qvk_register gives. */
int16_t qvk_reregister(const char* task, const char* descr);
/* Ordinal 21: the task leaves its instance. 0, or -1 when no task has that id. */
int32_t qvk_leave(int16_t id);
/* Ordinal 9: non-zero when the instance's owner asked the task to stop; 0 otherwise. */
int32_t qvk_stop_requested(int16_t id);

/* Ordinal 22: fills info for the task; 0, or -1 when no task has that id or info is null. */
int32_t qvk_task_info(int16_t id, QVK_TASK_INFO* info);
/* Ordinal 18: writes the value into one of the task's own tags, in the tag's form (value points
 * to an int16_t, an int32_t or a QVK_TEXT). 0; -1 with nothing written when count is not 1, the
 * tag is not the task's, or a text descriptor is not a terminated text within its capacity. */
int32_t qvk_write_tag(int16_t id, const int32_t* tag, int32_t count, const void* value);

/* Ordinal 13: flags a signal for every running task called name (case ignored) in the
 * instance of task id. 0, or -1 when there is no such task or id is unknown. */
int32_t qvk_signal_task(int16_t id, const char* name);

/* Ordinals 129, 130, 131: the scan of running instances, in instance-number order. 0 when an
 * instance was found, which becomes the calling thread's current instance and is noted in
 * *cursor; -1 when there is none (further). qvk_end_instance ends the use of the current one. */
int32_t qvk_first_instance(uint32_t* cursor);
int32_t qvk_next_instance(uint32_t* cursor);
int32_t qvk_end_instance(void);

/* Ordinals 76, 136, 135, about the calling thread's current instance: its directory and its
 * name as the owner gave them (0, or -1 without a current instance or when the text does not
 * fit); its record of QVK_INSTANCE_RECORD_SIZE bytes: instance number (32-bit) at 0, owner's
 * process id (32-bit) at 4, user name terminated at QVK_RECORD_USER_AT, zeros elsewhere. */
int32_t qvk_instance_dir(int32_t which, char* buf, int32_t size);
int32_t qvk_instance_name(char* buf, int32_t size);
int32_t qvk_instance_record(int32_t which, uint8_t* record);

#ifdef __cplusplus
}
#endif

#endif
