/* Times libsmf on one MIDI file: load from memory, then walk every event in time order
 * (smf_get_next_event merges the tracks), like our read + combine. Prints the median. */
#include <smf.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static int compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: smf_bench FILE.mid RUNS\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 1;
  static unsigned char buffer[1 << 22];
  const size_t size = fread(buffer, 1, sizeof buffer, f);
  fclose(f);
  const int runs = atoi(argv[2]);
  double* times = calloc((size_t)runs, sizeof(double));
  long events = 0;
  for (int i = 0; i < runs; ++i) {
    const double start = now_us();
    smf_t* smf = smf_load_from_memory(buffer, (int)size);
    if (!smf) return 1;
    events = 0;
    smf_event_t* event;
    while ((event = smf_get_next_event(smf)) != NULL) events += event->midi_buffer_length > 0;
    smf_delete(smf);
    times[i] = now_us() - start;
  }
  qsort(times, (size_t)runs, sizeof(double), compare);
  printf("libsmf %s: load + walk in time order: %.1f us median (%ld events)\n", smf_get_version(), times[runs / 2], events);
  return 0;
}
