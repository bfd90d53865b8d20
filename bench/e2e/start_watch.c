/* Times a program's start-up from outside it, for e2e_startup.sh: from the
 * moment it is started to the moment its window shows, on the screen, what
 * it shows once it has settled.
 *
 *   start_watch reference FILE SETTLE_MS TIMEOUT_MS FOLDER PROGRAM [ARGS...]
 *       starts PROGRAM in FOLDER, waits until its window has held still for
 *       SETTLE_MS, and keeps in FILE the window's size and the pixels of four
 *       stretches of it: the first lines of its text view (the top left of
 *       the widest white area, which is where a text view's text starts),
 *       the window's bottom row, its right column, and the column just right
 *       of the text view, where its scroll bar stands. Prints "WINDOW PID".
 *   start_watch time FILE TIMEOUT_MS FOLDER PROGRAM [ARGS...]
 *       takes the time, starts PROGRAM in FOLDER, and reads those stretches
 *       of its window again and again until the window has the size kept in
 *       FILE and every stretch shows the pixels kept there. Prints
 *       "TEXT_MS ALL_MS WINDOW PID": when the first three stretches first
 *       showed their settled pixels (the text drawn in the window at its
 *       settled size), and when the scroll bar did too (the text view holds
 *       all the text it settles with).
 *
 * The program's window is the managed window (in the window manager's
 * _NET_CLIENT_LIST) whose _NET_WM_PID is the program's. The text stretch
 * shows that the text is drawn where it stands in the settled window; the
 * two edges, which a window first shown at another size lacks or shows
 * elsewhere, that the window is drawn whole at its settled size (maximised,
 * for the programs measured here). XGetImage reads the very framebuffer a
 * screen would show: there is no compositor under Xvfb.
 *
 * After printing, either waits for the program to end (the caller closes
 * its window) and exits with its status, or ends it after 30 s. The
 * program's output goes to /dev/null, its errors to this program's.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* The text, the bottom row, the right column, the scroll bar. */
enum { stretches = 4, window_stretches = 3 };

struct stretch {
    int x, y, width, height;
};

struct picture {
    int width, height; /* the window's */
    struct stretch at[stretches];
    char *pixels[stretches];
    size_t size[stretches];
};

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void pause_us(long microseconds)
{
    const struct timespec pause = {0, microseconds * 1000};
    nanosleep(&pause, NULL);
}

/* A window that is not mapped yet, or smaller than a stretch, makes
 * XGetImage fail; that only means "not yet". */
static int ignore_errors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

static pid_t start(const char *folder, char **argv)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setsid();
    if (chdir(folder) != 0) {
        perror("start_watch: chdir");
        _exit(127);
    }
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
    }
    execvp(argv[0], argv);
    perror("start_watch: exec");
    _exit(127);
}

static void stop(pid_t pid)
{
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static int running(pid_t pid)
{
    return waitpid(pid, NULL, WNOHANG) == 0;
}

/* The program's end, once the caller has closed its window: its exit
 * status, or 1 when it had to be ended. */
static int wait_end(pid_t pid)
{
    fflush(stdout);
    for (int waited = 0; waited < 30000; waited += 10) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        pause_us(10000);
    }
    fprintf(stderr, "start_watch: the program did not end within 30 s of showing its window\n");
    stop(pid);
    return 1;
}

static Window window_of(Display *display, pid_t pid)
{
    static Atom client_list, wm_pid;
    if (!client_list) {
        client_list = XInternAtom(display, "_NET_CLIENT_LIST", False);
        wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    Window found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), client_list, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data)
            != Success
        || !data)
        return 0;
    const Window *windows = (const Window *)data;
    for (unsigned long i = 0; i < count && !found; ++i) {
        unsigned char *value = NULL;
        unsigned long n;
        if (XGetWindowProperty(display, windows[i], wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                               &value)
                == Success
            && value) {
            if (n == 1 && (pid_t)*(const unsigned long *)value == pid)
                found = windows[i];
            XFree(value);
        }
    }
    XFree(data);
    return found;
}

static int window_size(Display *display, Window window, int *width, int *height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    *width = attributes.width;
    *height = attributes.height;
    return 1;
}

static int white(const XImage *image, int x, int y)
{
    return (XGetPixel((XImage *)image, x, y) & 0xFFFFFF) == 0xFFFFFF;
}

/* The text stretch: the first row whose longest run of white pixels is
 * (nearly) the longest of the window, from that run's start, 480 pixels
 * wide and 64 high at most; and the column 6 pixels right of that run, as
 * far down as the white area goes at its left edge. */
static int text_stretch(Display *display, Window window, int width, int height, struct stretch *text,
                        struct stretch *beside)
{
    XImage *image = XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int *run_start = calloc((size_t)height, sizeof *run_start);
    int *run_length = calloc((size_t)height, sizeof *run_length);
    int longest = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (!white(image, x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && white(image, end, y))
                ++end;
            if (end - x > run_length[y]) {
                run_length[y] = end - x;
                run_start[y] = x;
            }
            x = end;
        }
        if (run_length[y] > longest)
            longest = run_length[y];
    }
    int found = 0;
    for (int y = 0; y < height && !found; ++y) {
        if (longest >= 100 && run_length[y] * 10 >= longest * 9) {
            text->x = run_start[y];
            text->y = y;
            text->width = run_length[y] < 480 ? run_length[y] : 480;
            text->height = height - y < 64 ? height - y : 64;
            int bottom = y;
            while (bottom + 1 < height && white(image, run_start[y], bottom + 1))
                ++bottom;
            const int right = run_start[y] + run_length[y] + 6;
            beside->x = right < width ? right : width - 1;
            beside->y = y;
            beside->width = 1;
            beside->height = bottom - y + 1;
            found = 1;
        }
    }
    free(run_start);
    free(run_length);
    XDestroyImage(image);
    return found;
}

static char *pixels_of(Display *display, Window window, const struct stretch *s, size_t *size)
{
    XImage *image = XGetImage(display, window, s->x, s->y, (unsigned)s->width, (unsigned)s->height, AllPlanes,
                              ZPixmap);
    if (!image)
        return NULL;
    *size = (size_t)image->bytes_per_line * (size_t)image->height;
    char *copy = malloc(*size);
    memcpy(copy, image->data, *size);
    XDestroyImage(image);
    return copy;
}

static void forget(struct picture *p)
{
    for (int i = 0; i < stretches; ++i) {
        free(p->pixels[i]);
        p->pixels[i] = NULL;
    }
}

/* The window's picture as it stands: its size, where the stretches are
 * (found anew from the window when `find` is set, else as `p` has them) and
 * their pixels. */
static int take(Display *display, Window window, struct picture *p, int find)
{
    int width, height;
    if (!window_size(display, window, &width, &height))
        return 0;
    if (find) {
        p->width = width;
        p->height = height;
        if (!text_stretch(display, window, width, height, &p->at[0], &p->at[3]))
            return 0;
        p->at[1] = (struct stretch){0, height - 1, width, 1};
        p->at[2] = (struct stretch){width - 1, 0, 1, height};
    } else if (width != p->width || height != p->height) {
        return 0;
    }
    for (int i = 0; i < stretches; ++i) {
        p->pixels[i] = pixels_of(display, window, &p->at[i], &p->size[i]);
        if (!p->pixels[i]) {
            forget(p);
            return 0;
        }
    }
    return 1;
}

/* Whether the first `count` stretches of the two pictures agree. */
static int same(const struct picture *a, const struct picture *b, int count)
{
    if (a->width != b->width || a->height != b->height)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (memcmp(&a->at[i], &b->at[i], sizeof a->at[i]) != 0 || a->size[i] != b->size[i]
            || memcmp(a->pixels[i], b->pixels[i], a->size[i]) != 0)
            return 0;
    }
    return 1;
}

static int save(const char *file, const struct picture *p)
{
    FILE *out = fopen(file, "wb");
    if (!out)
        return 0;
    fprintf(out, "%d %d\n", p->width, p->height);
    for (int i = 0; i < stretches; ++i)
        fprintf(out, "%d %d %d %d %zu\n", p->at[i].x, p->at[i].y, p->at[i].width, p->at[i].height, p->size[i]);
    for (int i = 0; i < stretches; ++i)
        fwrite(p->pixels[i], 1, p->size[i], out);
    return fclose(out) == 0;
}

static int load(const char *file, struct picture *p)
{
    FILE *in = fopen(file, "rb");
    if (!in)
        return 0;
    int ok = fscanf(in, "%d %d", &p->width, &p->height) == 2;
    for (int i = 0; ok && i < stretches; ++i)
        ok = fscanf(in, "%d %d %d %d %zu", &p->at[i].x, &p->at[i].y, &p->at[i].width, &p->at[i].height, &p->size[i])
             == 5;
    ok = ok && fgetc(in) == '\n';
    for (int i = 0; ok && i < stretches; ++i) {
        p->pixels[i] = malloc(p->size[i]);
        ok = fread(p->pixels[i], 1, p->size[i], in) == p->size[i];
    }
    fclose(in);
    return ok;
}

static int usage(void)
{
    fprintf(stderr, "usage: start_watch reference FILE SETTLE_MS TIMEOUT_MS FOLDER PROGRAM [ARGS...]\n"
                    "       start_watch time FILE TIMEOUT_MS FOLDER PROGRAM [ARGS...]\n");
    return 2;
}

static int reference(Display *display, const char *file, double settle_ms, double timeout_ms, const char *folder,
                     char **argv)
{
    const double began = now_ms();
    const pid_t pid = start(folder, argv);
    Window window = 0;
    struct picture last = {0}, seen = {0};
    double held_since = 0;
    for (;;) {
        pause_us(50000);
        if (!running(pid)) {
            fprintf(stderr, "start_watch: %s ended before its window settled\n", argv[0]);
            return 1;
        }
        if (now_ms() - began > timeout_ms) {
            fprintf(stderr, "start_watch: the window of %s did not settle within %.0f ms\n", argv[0], timeout_ms);
            stop(pid);
            return 1;
        }
        if (!window && !(window = window_of(display, pid)))
            continue;
        if (!take(display, window, &seen, 1))
            continue;
        if (last.pixels[0] && same(&last, &seen, stretches)) {
            forget(&seen);
            if (now_ms() - held_since >= settle_ms)
                break;
            continue;
        }
        forget(&last);
        last = seen;
        memset(&seen, 0, sizeof seen);
        held_since = now_ms();
    }
    if (!save(file, &last)) {
        perror("start_watch: writing the reference");
        stop(pid);
        return 1;
    }
    printf("0x%lx %d\n", (unsigned long)window, (int)pid);
    return wait_end(pid);
}

static int timed(Display *display, const char *file, double timeout_ms, const char *folder, char **argv)
{
    struct picture wanted = {0}, seen = {0};
    if (!load(file, &wanted)) {
        fprintf(stderr, "start_watch: cannot read the reference %s\n", file);
        return 1;
    }
    const double began = now_ms();
    const pid_t pid = start(folder, argv);
    Window window = 0;
    seen = wanted;
    memset(seen.pixels, 0, sizeof seen.pixels);
    const char *why = "its window was not found";
    double text_at = -1;
    for (;;) {
        const double at = now_ms();
        if (window && take(display, window, &seen, 0)) {
            if (text_at < 0 && same(&wanted, &seen, window_stretches))
                text_at = at;
            const int settled = text_at >= 0 && same(&wanted, &seen, stretches);
            why = text_at < 0 ? "the first lines of its text, its bottom row or its right column differ"
                              : "its scroll bar differs";
            forget(&seen);
            if (settled) {
                printf("%.2f %.2f 0x%lx %d\n", text_at - began, at - began, (unsigned long)window, (int)pid);
                return wait_end(pid);
            }
        } else if (!window) {
            window = window_of(display, pid);
        } else {
            why = "its window did not show at the size it settles at";
        }
        if (at - began > timeout_ms) {
            fprintf(stderr, "start_watch: %s did not show its settled window within %.0f ms: %s\n", argv[0],
                    timeout_ms, why);
            stop(pid);
            return 1;
        }
        if (!running(pid)) {
            fprintf(stderr, "start_watch: %s ended before it showed its window\n", argv[0]);
            return 1;
        }
        /* A short pause between reads, so as not to take the processor (and
         * the X server, which serves both) from the program being timed. */
        pause_us(300);
    }
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "start_watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    /* Whoever started us may have set children to be reaped unasked, which
     * would hide the program's end and status from waitpid. */
    signal(SIGCHLD, SIG_DFL);
    int status;
    if (strcmp(argv[1], "reference") == 0 && argc >= 7)
        status = reference(display, argv[2], atof(argv[3]), atof(argv[4]), argv[5], argv + 6);
    else if (strcmp(argv[1], "time") == 0 && argc >= 6)
        status = timed(display, argv[2], atof(argv[3]), argv[4], argv + 5);
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
